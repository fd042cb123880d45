// The copies between the tables and the controls, and the typed-input limit
// of the text fields.
#include "Harness.h"

#include <cstring>

#include <gtk/gtk.h>

#include "config/Config.h"
#include "window/Controls.h"

namespace {
// strncpy pads the rest of the 30 bytes with NULs, but a text of 30 or more bytes leaves no NUL,
// which the no-NUL test relies on.
void SetText(char (&dst)[30], const char* text) { std::strncpy(dst, text, sizeof dst); }

// A user's insertion at the caret, as typing or a paste makes it: GTK's own
// "insert-text" path, without the program's set calls.
void UserInserts(LimitedTextCtrl* field, const char* utf8)
{
    // The insertion goes through the GTK widget behind the control, so the "insert-text" signal
    // fires as it does for typing. It lands at the caret, which the cut-paste case moves
    // beforehand.
    GtkEditable* editable = GTK_EDITABLE(field->GetHandle());
    gint pos = gtk_editable_get_position(editable);
    gtk_editable_insert_text(editable, utf8, -1, &pos);
}
} // namespace

TEST_F(WindowTest, ShowEntryPageFillsTheControlsFromTheTables)
{
    // Selecting the page for entries 17 to 32 makes field 0 show entry 16 and field 15 show entry
    // 31.
    MakeFrame("", false);
    // Page 17..32 is entries 16..31.
    SetText(EntryTable[16].text, "Tisch 17 \xE4\xF6\xFC");
    // An id is shown as its first four bytes read as a little-endian 32-bit number, right-aligned
    // to eight places, followed by the fifth byte. {1,0,0,0,2} gives seven spaces, "1", then "2";
    // all 255s give "4294967295" then "255", which overflows the eight places.
    const uint8_t id17[5] = {1, 0, 0, 0, 2};
    std::memcpy(EntryTable[16].id, id17, 5);
    const uint8_t id32[5] = {255, 255, 255, 255, 255};
    std::memcpy(EntryTable[31].id, id32, 5);
    SetText(EntryTable[0].text, "Seite 1");
    // Keys and stations out of range show no selection; the edges show.
    struct Row { int r; uint8_t key, station; const char* keyShown; const char* stationShown; } rows[] = {
        {0, 0, 0, "", ""}, {1, 33, 17, "", ""}, {2, 32, 16, "32", "16"}, {3, 255, 255, "", ""},
        {4, 1, 1, "1", "1"},
    };
    for (const Row& row : rows) {
        GroupCallTable[row.r].key = row.key;
        GroupCallTable[row.r].station = row.station;
    }
    // The literal is split because a hex escape takes every hex digit after it. Written as one
    // string, "\xDFe" would be read as a single escape.
    SetText(GroupCallTable[5].text, "Gro\xDF" "e K\xFC" "che");
    PagerName = "Name:\xC4";
    RemoteDeleteText = "x";
    PageFlag17to32 = 1;

    frame->ShowEntryPage();

    EXPECT_EQ(frame->WxEditT[0]->GetValue(), wxString::FromUTF8("Tisch 17 äöü"));
    EXPECT_EQ(frame->WxEditID[0]->GetValue(), wxT("       12"));
    EXPECT_EQ(frame->WxEditID[15]->GetValue(), wxT("4294967295255"));
    EXPECT_EQ(frame->WxEditID[1]->GetValue(), wxT("       00"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.r);
        EXPECT_EQ(frame->WxChoiceKT[row.r]->GetStringSelection(), wxString::FromUTF8(row.keyShown));
        EXPECT_EQ(frame->WxChoiceKS[row.r]->GetStringSelection(), wxString::FromUTF8(row.stationShown));
    }
    // Out of range means no item is selected at all, not an empty item.
    EXPECT_EQ(frame->WxChoiceKT[0]->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->WxEditKM[5]->GetValue(), wxString::FromUTF8("Große Küche"));
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxString::FromUTF8("Name:Ä"));
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("x"));
    // The row labels are left alone.
    EXPECT_EQ(frame->WxStaticTextRow[0]->GetLabel(), wxT("1"));
}

TEST_F(WindowTest, ShowEntryPageReadsATextWithoutNulOnlyWithinItsBytes)
{
    MakeFrame("", false);
    // All 30 bytes are filled and none is a NUL, so the read must stop at the end of the array.
    std::memset(EntryTable[0].text, 'A', sizeof EntryTable[0].text);
    std::memset(EntryTable[0].id, 0, 5);
    frame->ShowEntryPage();
    EXPECT_EQ(frame->WxEditT[0]->GetValue(), wxString('A', 30));
}

TEST_F(WindowTest, ReadEntryPageStoresTheControlsIntoTheTables)
{
    MakeFrame("", false);
    // With this page, field 2 maps to entry 50, and so on.
    PageFlag49to64 = 1; // page base 48
    frame->WxEditT[2]->ChangeValue(wxString::FromUTF8("Zimmer ß"));
    // € is stored as the Windows-1252 byte 0x80, while a character with no byte in that code page
    // is stored as '?'.
    frame->WxEditT[3]->ChangeValue(wxString::FromUTF8("€ und ł")); // ł has no Windows-1252 byte
    // A text longer than 29 characters keeps 29; the bytes after the NUL stay.
    std::memset(EntryTable[48 + 4].text, 'z', sizeof EntryTable[0].text);
    frame->WxEditT[4]->ChangeValue(wxString('x', 40));
    frame->WxEditT[5]->ChangeValue(wxT("ab"));
    frame->WxEditKM[0]->ChangeValue(wxT("Gruppe"));
    // Selection index 31 is stored as key 32 and index 15 as station 16, so the stored value is
    // the index plus one.
    frame->WxChoiceKT[0]->SetSelection(31);
    frame->WxChoiceKS[0]->SetSelection(15);
    frame->WxChoiceKT[1]->SetSelection(wxNOT_FOUND);
    frame->WxChoiceKS[1]->SetSelection(wxNOT_FOUND);
    frame->WxEditPagername->ChangeValue(wxString::FromUTF8("Pager:Ü"));
    frame->WxEditFernloeschtext->ChangeValue(wxT("weg"));
    const uint8_t id[5] = {9, 8, 7, 6, 5};
    std::memcpy(EntryTable[50].id, id, 5);
    // The id fields are display only, so entry 50 keeps its five bytes.
    frame->WxEditID[2]->ChangeValue(wxT("123")); // never read back

    frame->ReadEntryPage();

    EXPECT_STREQ(EntryTable[50].text, "Zimmer \xDF");
    EXPECT_STREQ(EntryTable[51].text, "\x80 und ?");
    EXPECT_EQ(std::string(EntryTable[52].text), std::string(29, 'x'));
    EXPECT_EQ(EntryTable[53].text[0], 'a');
    EXPECT_EQ(EntryTable[53].text[2], '\0');
    EXPECT_EQ(EntryTable[53].text[3], '\0');
    EXPECT_EQ(std::memcmp(EntryTable[50].id, id, 5), 0);
    EXPECT_EQ(EntryTable[2].text[0], '\0'); // page 1..16 untouched
    EXPECT_STREQ(GroupCallTable[0].text, "Gruppe");
    EXPECT_EQ(GroupCallTable[0].key, 32);
    EXPECT_EQ(GroupCallTable[0].station, 16);
    EXPECT_EQ(GroupCallTable[1].key, 0); // no selection stores 0
    EXPECT_EQ(GroupCallTable[1].station, 0);
    EXPECT_STREQ(GroupCallTable[2].text, "Station 3");
    EXPECT_EQ(GroupCallTable[2].key, 3);
    EXPECT_EQ(GroupCallTable[2].station, 1);
    EXPECT_EQ(PagerName, "Pager:\xDC");
    EXPECT_EQ(RemoteDeleteText, "weg");
}

TEST_F(WindowTest, ShowThenReadKeepsTheTables)
{
    MakeFrame("", false);
    // Also the bytes that Windows-1252 leaves undefined.
    const char undefinedBytes[] = "A\x81" "B\x8D\x8F\x90\x9D";
    SetText(EntryTable[0].text, undefinedBytes);
    SetText(GroupCallTable[3].text, undefinedBytes);
    PagerName = std::string("Pager:") + undefinedBytes;
    frame->ShowEntryPage();
    // The snapshot is taken after the show and before the read, so any change the read makes to
    // the tables shows up in memcmp.
    CallEntry entries[64];
    GroupCallEntry groups[16];
    std::memcpy(entries, EntryTable, sizeof entries);
    std::memcpy(groups, GroupCallTable, sizeof groups);
    frame->ReadEntryPage();
    EXPECT_EQ(std::memcmp(entries, EntryTable, sizeof entries), 0);
    EXPECT_EQ(std::memcmp(groups, GroupCallTable, sizeof groups), 0);
    EXPECT_EQ(PagerName, std::string("Pager:") + undefinedBytes);
    // The remote-delete text was not set here, so the frame's starting value comes back unchanged.
    EXPECT_EQ(RemoteDeleteText, "  Fernl\xF6schung  ");
}

TEST_F(WindowTest, CutInsertionKeepsWhatStillFits)
{
    MakeFrame("", false);
    LimitedTextCtrl* field = frame->WxEditPagername; // limit 14
    // CutInsertion keeps as many inserted characters as the limit leaves room for. Example: 13
    // characters already present with limit 14 leaves room for 1, so "xyz" becomes "x". Room is
    // counted in characters, and a value at or over the limit keeps nothing.
    struct Case { const char* value; const char* inserted; const char* kept; } cases[] = {
        {"", "abc", "abc"},
        {"", "12345678901234567890", "12345678901234"},
        {"1234567890123", "xyz", "x"},
        {"12345678901234", "x", ""},
        {"1234567890123456", "x", ""}, // already over the limit: nothing
        {"", "äöüÄÖÜßäöüÄÖÜß€", "äöüÄÖÜßäöüÄÖÜß"}, // characters, not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + std::string(" + ") + c.inserted);
        field->ChangeValue(wxString::FromUTF8(c.value));
        EXPECT_EQ(field->CutInsertion(wxString::FromUTF8(c.inserted)), wxString::FromUTF8(c.kept));
    }
    // A limit of 0 removes the cut altogether.
    field->SetMaxLength(0); // no limit
    EXPECT_EQ(field->CutInsertion(wxString('y', 100)), wxString('y', 100));
}

TEST_F(WindowTest, TypedInputStopsAtTheLimitProgramTextIsShownWhole)
{
    MakeFrame("", false);
    // Program-set text longer than the limit is shown whole.
    LimitedTextCtrl* remote = frame->WxEditFernloeschtext;
    remote->Enable(true);
    EXPECT_EQ(remote->GetValue(), wxString::FromUTF8("  Fernlöschung  "));
    // SetValue and AppendText are the program's own calls and bypass the limit; only user
    // insertions are cut.
    remote->SetValue(wxString('w', 16));
    EXPECT_EQ(remote->GetValue().length(), 16u);
    remote->SetMaxLength(14);
    EXPECT_EQ(remote->GetValue().length(), 16u); // setting the limit cuts nothing
    remote->AppendText(wxT("++"));
    EXPECT_EQ(remote->GetValue().length(), 18u);
    // ... but the user cannot add to it.
    UserInserts(remote, "x");
    EXPECT_EQ(remote->GetValue().length(), 18u);

    // Typing stops at the limit; a paste is cut to what fits.
    struct Case { LimitedTextCtrl* field; unsigned limit; } fields[] = {
        {frame->WxEditT[0], 26}, {frame->WxEditKM[15], 26}, {frame->WxEditPagername, 14},
    };
    for (const Case& c : fields) {
        SCOPED_TRACE(c.field->GetName());
        c.field->Enable(true);
        c.field->ChangeValue(wxT(""));
        // Five inserts more than the limit are made, and each of the extra five is dropped whole.
        for (unsigned i = 0; i < c.limit + 5; ++i)
            UserInserts(c.field, "k");
        EXPECT_EQ(c.field->GetValue(), wxString('k', c.limit));
        c.field->ChangeValue(wxT("ab"));
        // With the caret between "a" and "b", the two existing characters use two places of the
        // limit. A limit of 14 therefore keeps 12 pasted characters, placed between them.
        gtk_editable_set_position(GTK_EDITABLE(c.field->GetHandle()), 1);
        UserInserts(c.field, "ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ");
        const wxString value = c.field->GetValue();
        EXPECT_EQ(value.length(), c.limit);
        EXPECT_EQ(value, wxT("a") + wxString::FromUTF8("ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ").Left(c.limit - 2) + wxT("b"));
    }
}
