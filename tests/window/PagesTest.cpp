// Model detection with the window's adaptation, and the entry pages.
#include "Harness.h"

#include <cstring>
#include <string>

#include "config/Config.h"
#include "link/Link.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"

using pagersim::Sim;

namespace {
struct Shown {
    bool enabled;
    bool shown;
};

// Checks both states of one control and tags each failure with the given name and which state
// differed, since several boxes share one loop.
void ExpectState(wxWindow* w, Shown want, const char* what)
{
    EXPECT_EQ(w->IsEnabled(), want.enabled) << what << " enabled";
    EXPECT_EQ(w->IsShown(), want.shown) << what << " shown";
}

// Builds a std::string from a 30-byte table text field; construction stops at the first zero byte,
// so the field must hold a terminator within its 30 bytes.
std::string TableText(const char (&text)[30]) { return std::string(text); }

// Writes the five identifier bytes of a table row in one call, to seed rows whose later clearing
// or keeping is checked.
void SetId(uint8_t (&id)[5], uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4)
{
    const uint8_t v[5] = {b0, b1, b2, b3, b4};
    std::memcpy(id, v, sizeof v);
}

// Joins the labels of the row captions, each followed by a space, so the result can be compared
// with ExpectedLabels as one string.
wxString RowLabels(FunkwachtFrm* f)
{
    wxString all;
    for (wxStaticText* t : f->WxStaticTextRow)
        all << t->GetLabel() << wxT(" ");
    return all;
}

// Builds the captions a page should show for the given entry base: base 16 gives "17 18 … 32 "
// with a trailing space, matching RowLabels.
wxString ExpectedLabels(int base)
{
    wxString all;
    for (int r = 1; r <= 16; ++r)
        all << (base + r) << wxT(" ");
    return all;
}
} // namespace

TEST_F(WindowTest, DetectionAdaptsTheWindowToEachModel)
{
    // Off means disabled and hidden; it is the expected state for the boxes a model lacks.
    const Shown on{true, true}, off{false, false};
    // One row per model: the four Shown fields give the expected box states, summerBox and
    // summerChoice say which buzzer control is visible, upperPages covers the 33..48 and 49..64
    // radios, and the last three are the text length and the typed limits of the entry and
    // group-call edits. In these cases the gauge range is the entry count plus 16: 32 entries give
    // 48 and 64 give 80.
    struct Case {
        const char* version;
        int code;
        Shown leds, ladeEmpfang, vibration, anbleiben;
        bool summerBox, summerChoice, upperPages;
        int gaugeRange;
        uint32_t entries;
        int textLength, entryTyped, groupTyped;
    } cases[] = {
        // "nach dem Laden an bleiben" keeps its creation state for codes 0 and 1.
        {"Rufboje V1.0", 0, off, off, off, off, true, false, false, 48, 32, 18, 14, 14},
        {"Rufboje V1.1", 1, on, on, on, off, true, false, false, 48, 32, 26, 26, 14},
        {"Rufboje V1.3", 2, on, on, on, on, true, false, false, 48, 32, 26, 26, 14},
        {"Rufboje RB-K7 V2.3", 21, on, on, on, on, false, true, true, 80, 64, 26, 26, 26},
        {"Rufboje RB-L7 V1.1", 30, off, on, on, on, false, false, true, 80, 64, 26, 26, 26},
    };
    // Each case makes its own frame and closes it at the end, so every model starts from a newly
    // built window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        MakeFrame(c.version, true);
        EXPECT_EQ(PagerModel, c.code);
        EXPECT_EQ(EntryCount, c.entries);
        EXPECT_EQ(TextLength, c.textLength);
        EXPECT_EQ(frame->WxGaugeDaten->GetRange(), c.gaugeRange);
        ExpectState(frame->WxCheckBoxLEDS, c.leds, "LEDs");
        ExpectState(frame->WxCheckBoxLadeEmpfang, c.ladeEmpfang, "Empfang");
        ExpectState(frame->WxCheckBoxVibrationsmotor, c.vibration, "Vibration");
        ExpectState(frame->WxCheckBoxAnbleiben, c.anbleiben, "Anbleiben");
        // Group mode stays off and hidden for every listed model.
        ExpectState(frame->WxCheckBoxGruppenmodus, off, "Gruppenmodus");
        EXPECT_EQ(frame->WxCheckBoxSummer->IsShown(), c.summerBox);
        EXPECT_EQ(frame->WxChoiceSummer->IsShown(), c.summerChoice);
        EXPECT_EQ(frame->WxRadioButton33B48->IsShown(), c.upperPages);
        EXPECT_EQ(frame->WxRadioButton49B64->IsShown(), c.upperPages);
        EXPECT_TRUE(frame->WxRadioButton1B16->IsShown());
        EXPECT_TRUE(frame->WxRadioButton17B32->IsShown());
        // Both grids get the model's typed limits for all 16 rows. For example, V1.1 allows 26
        // characters for entry texts but still 14 for group-call texts.
        for (int r = 0; r < 16; ++r) {
            EXPECT_EQ(frame->WxEditT[r]->GetTypedLimit(), static_cast<unsigned long>(c.entryTyped))
                << "WxEditT" << r + 1;
            EXPECT_EQ(frame->WxEditKM[r]->GetTypedLimit(), static_cast<unsigned long>(c.groupTyped))
                << "WxEditKM" << r + 1;
        }
        // The two free texts keep the limit of their construction.
        EXPECT_EQ(frame->WxEditPagername->GetTypedLimit(), 14u);
        EXPECT_EQ(frame->WxEditFernloeschtext->GetTypedLimit(), 14u);
        // Detection must not raise any dialog.
        EXPECT_TRUE(Dialogs().empty());
        CloseFrame();
    }
}

// When the pager stops replying, one ">@" query is sent and the window narrows to code 0, with 32
// entries and 18-character texts, without any dialog.
TEST_F(WindowTest, DetectionWithoutReplyFallsBackToCodeZeroSilently)
{
    MakeFrame("Rufboje RB-K7 V2.3", true);
    ASSERT_EQ(PagerModel, 21);
    // The log is cleared so that only the commands of the redetection are counted.
    Sim().ClearLog();
    Sim().StopAnswering(); // costs the transaction's full reply timeout

    frame->DetectPagerModel();
    // The typed limits checked below are set by this separate call, not by detection itself.
    frame->ApplyTextLimits();

    ASSERT_EQ(Sim().Commands().size(), 1u);
    EXPECT_EQ(Sim().Commands()[0], ">@");
    EXPECT_EQ(PagerModel, 0);
    EXPECT_EQ(EntryCount, 32u);
    EXPECT_EQ(TextLength, 18);
    EXPECT_EQ(frame->WxGaugeDaten->GetRange(), 48);
    EXPECT_FALSE(frame->WxRadioButton33B48->IsShown());
    EXPECT_FALSE(frame->WxRadioButton49B64->IsShown());
    EXPECT_FALSE(frame->WxChoiceSummer->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxSummer->IsShown());
    EXPECT_FALSE(frame->WxCheckBoxLEDS->IsShown());
    EXPECT_EQ(frame->WxEditT[15]->GetTypedLimit(), 14u);
    EXPECT_EQ(frame->WxEditKM[15]->GetTypedLimit(), 14u);
    // The fallback takes place with no link left.
    EXPECT_EQ(Device, nullptr); // the failed exchange tore the link down
    EXPECT_TRUE(Dialogs().empty());
}

// Code 0 disables and hides the four boxes. A later detection of an RB-K7 V2.1 maps to code 21,
// like V2.3, and must enable and show them again.
TEST_F(WindowTest, RedetectionOffersAgainWhatAnEarlierModelTookAway)
{
    MakeFrame("Rufboje V1.0", true);
    ASSERT_EQ(PagerModel, 0);
    ASSERT_FALSE(frame->WxCheckBoxLEDS->IsEnabled());

    // Changing the simulated version string is enough for the next detection to see another model.
    Sim().Mem().version = "Rufboje RB-K7 V2.1";
    frame->DetectPagerModel();
    frame->ApplyTextLimits();

    EXPECT_EQ(PagerModel, 21);
    EXPECT_EQ(EntryCount, 64u);
    EXPECT_EQ(TextLength, 26);
    EXPECT_EQ(frame->WxGaugeDaten->GetRange(), 80);
    for (wxCheckBox* box : {frame->WxCheckBoxLEDS, frame->WxCheckBoxLadeEmpfang,
                            frame->WxCheckBoxVibrationsmotor, frame->WxCheckBoxAnbleiben})
        ExpectState(box, {true, true}, box->GetName().utf8_str());
    EXPECT_FALSE(frame->WxCheckBoxSummer->IsShown());
    EXPECT_TRUE(frame->WxChoiceSummer->IsShown());
    EXPECT_TRUE(frame->WxRadioButton33B48->IsShown());
    EXPECT_TRUE(frame->WxRadioButton49B64->IsShown());
    EXPECT_EQ(frame->WxEditT[0]->GetTypedLimit(), 26u);
    EXPECT_EQ(frame->WxEditKM[0]->GetTypedLimit(), 26u);
}

// Going from code 2 down to code 1 leaves the stay-on box shown and enabled, as the case table
// notes for codes 0 and 1.
TEST_F(WindowTest, StayOnBoxKeepsItsStateForAVersionOnePointOnePager)
{
    MakeFrame("Rufboje V1.3", true);
    ASSERT_EQ(PagerModel, 2);
    ASSERT_TRUE(frame->WxCheckBoxAnbleiben->IsShown());

    Sim().Mem().version = "Rufboje V1.1";
    frame->DetectPagerModel();
    EXPECT_EQ(PagerModel, 1);
    EXPECT_TRUE(frame->WxCheckBoxAnbleiben->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxAnbleiben->IsEnabled());
}

TEST_F(WindowTest, PageSwitchStoresTypedTextsAndRelabelsRows)
{
    MakeFrame("Rufboje RB-K7 V2.3", true);
    EXPECT_EQ(RowLabels(frame), ExpectedLabels(0));

    frame->WxEditT[2]->SetValue(wxT("Küche 3"));
    // This text is longer than the 29 characters a 30-byte field holds with its terminator.
    const wxString tooLong = wxT("abcdefghijklmnopqrstuvwxyzABCDEFGHI"); // 35 characters
    frame->WxEditT[15]->SetValue(tooLong);
    Click(frame->WxRadioButton17B32);

    // The stored text is Latin-1, so ü becomes byte 0xFC. The literal is split so the hex escape
    // ends before "che".
    EXPECT_EQ(TableText(EntryTable[2].text), "K\xFC" "che 3");
    // The text is cut to its first 29 bytes; it is ASCII, so bytes and characters match.
    EXPECT_EQ(TableText(EntryTable[15].text), std::string(tooLong.utf8_str()).substr(0, 29));
    EXPECT_EQ(PageFlag17to32, 1);
    EXPECT_EQ(PageBase(), 16);
    // Row 3 now stands for entry 19, which holds no text yet.
    EXPECT_EQ(frame->WxEditT[2]->GetValue(), wxT(""));
    EXPECT_EQ(RowLabels(frame), ExpectedLabels(16));

    frame->WxEditT[2]->SetValue(wxT("Zweite Seite"));
    Click(frame->WxRadioButton33B48);
    // Row 3 of page 17..32 is table index 16 + 2 = 18.
    EXPECT_EQ(TableText(EntryTable[18].text), "Zweite Seite");
    EXPECT_EQ(RowLabels(frame), ExpectedLabels(32));
    // At most one page flag is set at a time, and exactly one for any page past 1..16.
    EXPECT_EQ(PageFlag17to32 + PageFlag33to48 + PageFlag49to64, 1);

    Click(frame->WxRadioButton49B64);
    EXPECT_EQ(RowLabels(frame), ExpectedLabels(48));
    EXPECT_EQ(PageBase(), 48);

    Click(frame->WxRadioButton1B16);
    EXPECT_EQ(PageFlag17to32 + PageFlag33to48 + PageFlag49to64, 0);
    EXPECT_EQ(RowLabels(frame), ExpectedLabels(0));
    EXPECT_EQ(frame->WxEditT[2]->GetValue(), wxT("Küche 3"));
    // Switching back shows the stored texts again, including the 29-character cut.
    EXPECT_EQ(frame->WxEditT[15]->GetValue(), tooLong.Left(29));

    Click(frame->WxRadioButton17B32);
    EXPECT_EQ(frame->WxEditT[2]->GetValue(), wxT("Zweite Seite"));
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(WindowTest, LoeschenClearsOnlyTheRowsIdentifierAndKeepsAllEdits)
{
    MakeFrame("Rufboje RB-K7 V2.3", true);
    StoreText(EntryTable[20].text, "Tisch 21");
    SetId(EntryTable[20].id, 1, 2, 3, 4, 5);
    SetId(EntryTable[21].id, 1, 0, 0, 0, 2);
    // Index 4 is row 5 of page 1..16. It keeps its bytes, so the clear uses the shown page's
    // offset.
    SetId(EntryTable[4].id, 9, 9, 9, 9, 9); // row 5 of the other page
    Click(frame->WxRadioButton17B32);
    ASSERT_EQ(frame->WxEditT[4]->GetValue(), wxT("Tisch 21"));

    // Edits no ReadEntryPage has taken yet, in both grids and both texts.
    frame->WxEditT[0]->SetValue(wxT("Eingang"));
    frame->WxEditT[4]->SetValue(wxT("Theke"));
    frame->WxEditKM[1]->SetValue(wxT("Gruppe Süd"));
    frame->WxChoiceKT[1]->SetSelection(5);
    frame->WxChoiceKS[1]->SetSelection(3);
    frame->WxEditPagername->SetValue(wxT("Pager:B"));
    frame->WxEditFernloeschtext->SetValue(wxT("Weg damit"));

    // The button of row 5 is clicked while page 17..32 is shown.
    Click(frame->WxButtonE[4]);

    const uint8_t zero[5] = {0, 0, 0, 0, 0};
    // Index 20 is base 16 plus row index 4.
    EXPECT_EQ(std::memcmp(EntryTable[20].id, zero, 5), 0);
    // "Theke" replaced "Tisch 21", so the typed texts are taken into the table before the row is
    // cleared.
    EXPECT_EQ(TableText(EntryTable[20].text), "Theke");
    EXPECT_EQ(EntryTable[21].id[0], 1);
    EXPECT_EQ(EntryTable[21].id[4], 2);
    EXPECT_EQ(EntryTable[4].id[0], 9);
    EXPECT_EQ(TableText(EntryTable[16].text), "Eingang");
    EXPECT_EQ(TableText(GroupCallTable[1].text), "Gruppe S\xFC" "d");
    // Choice index 5 stores key 6 and index 3 stores station 4: each stored value is the selection
    // plus one.
    EXPECT_EQ(GroupCallTable[1].key, 6);
    EXPECT_EQ(GroupCallTable[1].station, 4);
    EXPECT_EQ(PagerName, "Pager:B");
    EXPECT_EQ(RemoteDeleteText, "Weg damit");

    // The redisplay shows the cleared identifier and keeps every edit.
    EXPECT_EQ(frame->WxEditID[4]->GetValue(), wxT("       00"));
    EXPECT_EQ(frame->WxEditID[5]->GetValue(), wxT("       12"));
    EXPECT_EQ(frame->WxEditT[4]->GetValue(), wxT("Theke"));
    EXPECT_EQ(frame->WxEditT[0]->GetValue(), wxT("Eingang"));
    EXPECT_EQ(frame->WxEditKM[1]->GetValue(), wxT("Gruppe Süd"));
    EXPECT_EQ(frame->WxChoiceKT[1]->GetSelection(), 5);
    EXPECT_EQ(frame->WxChoiceKS[1]->GetSelection(), 3);
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:B"));
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("Weg damit"));
    // The click leaves page 17..32 on screen.
    EXPECT_EQ(RowLabels(frame), ExpectedLabels(16));
    EXPECT_TRUE(Dialogs().empty());
}

// Group-call row 3, the pager name and the remote-delete text are on screen
// for every page: a page switch takes them into the tables with the page's
// entry texts, and the next "PC -> Pager" sends them.
TEST_F(WindowTest, PageSwitchKeepsGroupCallAndTextEdits)
{
    MakeFrame("Rufboje RB-K7 V2.3", true);
    // Editing starts only once no refresh is pending.
    ASSERT_TRUE(PumpUntil([] { return RefreshPending == 0; }, kHangMs));
    frame->WxEditT[0]->SetValue(wxT("Eingang"));
    frame->WxEditKM[2]->SetValue(wxT("Küche"));
    // Choice index 6 means key 7 and index 2 means station 3, by the same plus-one rule.
    Choose(frame->WxChoiceKT[2], 6); // key 7
    Choose(frame->WxChoiceKS[2], 2); // station 3
    frame->WxEditPagername->SetValue(wxT("Pager:X"));
    frame->WxEditFernloeschtext->SetValue(wxT("Tisch räumen"));

    Click(frame->WxRadioButton17B32);

    EXPECT_EQ(frame->WxEditKM[2]->GetValue(), wxT("Küche"));
    EXPECT_EQ(frame->WxChoiceKT[2]->GetSelection(), 6);
    EXPECT_EQ(frame->WxChoiceKS[2]->GetSelection(), 2);
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:X"));
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("Tisch räumen"));
    EXPECT_EQ(RowLabels(frame), ExpectedLabels(16));
    // Row 1 of page 1..16 is table index 0.
    EXPECT_EQ(TableText(EntryTable[0].text), "Eingang");
    EXPECT_EQ(TableText(GroupCallTable[2].text), "K\xFC" "che");
    EXPECT_EQ(GroupCallTable[2].key, 7);
    EXPECT_EQ(GroupCallTable[2].station, 3);
    EXPECT_EQ(PagerName, "Pager:X");
    EXPECT_EQ(RemoteDeleteText, "Tisch r\xE4umen");

    // The radio of the page shown changes nothing.
    frame->WxEditKM[2]->SetValue(wxT("Kühlraum"));
    // Clicking the radio of the page already shown leaves the edited group text on screen.
    Click(frame->WxRadioButton17B32);
    EXPECT_EQ(frame->WxEditKM[2]->GetValue(), wxT("Kühlraum"));

    ClearDialogs();
    // The send must carry "Kühlraum", typed after the page switch, so it takes the group texts
    // from the screen again. The memory then holds them as Latin-1 bytes.
    Click(frame->WxButtonPcPager);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Erfolg"));
    const pagersim::Memory& m = Sim().Mem();
    EXPECT_EQ(m.entries[0].text, "Eingang");
    EXPECT_EQ(m.groups[2].text, "K\xFChlraum");
    EXPECT_EQ(m.groups[2].key, 7);
    EXPECT_EQ(m.groups[2].station, 3);
    EXPECT_EQ(m.pagerName, "Pager:X");
    EXPECT_EQ(m.remoteDeleteText, "Tisch r\xE4umen");
}

// Page 49..64 is shown when a pager of 32 entries takes the place of one of
// 64: the page gives way to 1..16, and what was typed there is in the tables.
TEST_F(WindowTest, PageThePagerLacksGivesWayToTheFirstPage)
{
    MakeFrame("Rufboje RB-K7 V2.3", true);
    ASSERT_TRUE(PumpUntil([] { return RefreshPending == 0; }, kHangMs));
    frame->WxEditT[2]->SetValue(wxT("Tisch 3"));
    Click(frame->WxRadioButton49B64);
    frame->WxEditT[2]->SetValue(wxT("Tisch 51"));
    frame->WxEditKM[0]->SetValue(wxT("Gruppe Nord"));

    // The pager is replaced by one of version 1.3 with 32 entries. The test waits for the link to
    // drop and then for it and the refresh to come back.
    Sim().Unplug();
    ASSERT_TRUE(PumpUntil([] { return Device == nullptr; }, kHangMs));
    Sim().Mem().version = "Rufboje V1.3";
    Sim().Mem().entryCount = 32;
    Sim().Plug();
    ASSERT_TRUE(PumpUntil([] { return Device != nullptr && RefreshPending == 0; }, kHangMs));

    ASSERT_EQ(EntryCount, 32u);
    // With only 32 entries, page 49..64 is hidden and the selection moves to 1..16.
    EXPECT_FALSE(frame->WxRadioButton49B64->IsShown());
    EXPECT_EQ(PageBase(), 0);
    EXPECT_TRUE(frame->WxRadioButton1B16->GetValue());
    EXPECT_FALSE(frame->WxRadioButton49B64->GetValue());
    EXPECT_EQ(RowLabels(frame), ExpectedLabels(0));
    EXPECT_EQ(frame->WxEditT[2]->GetValue(), wxT("Tisch 3"));
    // Row 3 of page 49..64 is index 48 + 2 = 50. Its text was stored when the page gave way.
    EXPECT_EQ(TableText(EntryTable[50].text), "Tisch 51");
    // The group-call edit keeps its text through the reconnect, and the same text is in the table.
    EXPECT_EQ(frame->WxEditKM[0]->GetValue(), wxT("Gruppe Nord"));
    EXPECT_EQ(TableText(GroupCallTable[0].text), "Gruppe Nord");
    EXPECT_TRUE(Dialogs().empty());
}

// Keys outside 1..32 and stations outside 1..16, including 0, show no selection, and ReadEntryPage
// then stores 0. In-range values show as value minus one.
TEST_F(WindowTest, OutOfRangeKeyOrStationShowsNoSelectionAndStoresZero)
{
    MakeFrame("Rufboje RB-K7 V2.3", true);
    GroupCallTable[2].key = 0;
    GroupCallTable[2].station = 17;
    GroupCallTable[3].key = 33;
    GroupCallTable[3].station = 0;
    GroupCallTable[4].key = 32;
    GroupCallTable[4].station = 16;

    // If an out-of-range value were passed to the choice unchanged, the toolkit's assertion would
    // end the test here.
    frame->ShowEntryPage(); // a toolkit assertion would fail the test

    EXPECT_EQ(frame->WxChoiceKT[2]->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->WxChoiceKS[2]->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->WxChoiceKT[3]->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->WxChoiceKS[3]->GetSelection(), wxNOT_FOUND);
    // Key 32 shows as index 31 and station 16 as index 15; reading them back restores 32 and 16.
    EXPECT_EQ(frame->WxChoiceKT[4]->GetSelection(), 31);
    EXPECT_EQ(frame->WxChoiceKS[4]->GetSelection(), 15);

    frame->ReadEntryPage();
    EXPECT_EQ(GroupCallTable[2].key, 0);
    EXPECT_EQ(GroupCallTable[2].station, 0);
    EXPECT_EQ(GroupCallTable[3].key, 0);
    EXPECT_EQ(GroupCallTable[3].station, 0);
    EXPECT_EQ(GroupCallTable[4].key, 32);
    EXPECT_EQ(GroupCallTable[4].station, 16);
    // Row 1, left untouched, reads back key 1.
    EXPECT_EQ(GroupCallTable[0].key, 1);
}
