// The trace views: AppendTrace must build the same buffer as the toolkit's
// AppendText, at a cost that does not grow with what the view holds.
#include <chrono>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

#include "Harness.h"
#include "link/Trace.h"
#include "window/TextConv.h"

namespace {

struct Views {
    wxFrame* frame;
    wxRichTextCtrl* reference; // filled with AppendText
    wxRichTextCtrl* traced;    // filled with AppendTrace
    Views()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxT("trace"), wxDefaultPosition, wxSize(975, 616));
        // Like the window's trace views: beyond the right edge, created with
        // a text that is cleared again.
        reference = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxPoint(984, 16),
                                       wxSize(281, 257), wxVSCROLL);
        traced = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxPoint(984, 280),
                                    wxSize(281, 273), wxVSCROLL);
        for (wxRichTextCtrl* v : {reference, traced}) {
            v->SetMaxLength(0);
            v->AppendText(wxT("WxRichTextTX"));
            v->SetInsertionPointEnd();
            v->Clear();
            v->SetInsertionPoint(0);
        }
        frame->Show(true);
    }
    ~Views()
    {
        frame->Destroy();
        Pump(10);
    }
    void Append(const std::string& cp1252)
    {
        reference->AppendText(ToWx(cp1252));
        AppendTrace(traced, cp1252);
    }
};

struct RangeSnapshot {
    std::vector<long> bounds;
};

void Collect(wxRichTextObject* obj, std::vector<long>& out)
{
    out.push_back(obj->GetRange().GetStart());
    out.push_back(obj->GetRange().GetEnd());
    if (auto* comp = dynamic_cast<wxRichTextCompositeObject*>(obj)) {
        for (wxRichTextObjectList::compatibility_iterator n = comp->GetChildren().GetFirst(); n;
             n = n->GetNext())
            Collect(n->GetData(), out);
    }
}

std::vector<long> Ranges(wxRichTextCtrl* v)
{
    std::vector<long> out;
    out.push_back(v->GetBuffer().GetOwnRange().GetStart());
    out.push_back(v->GetBuffer().GetOwnRange().GetEnd());
    Collect(&v->GetBuffer(), out);
    return out;
}

void ExpectSameAsReference(Views& views, const char* after)
{
    SCOPED_TRACE(after);
    EXPECT_EQ(views.traced->GetValue(), views.reference->GetValue());
    EXPECT_EQ(views.traced->GetLastPosition(), views.reference->GetLastPosition());
    EXPECT_EQ(views.traced->GetInsertionPoint(), views.reference->GetInsertionPoint());
    // The ranges kept up by hand are those the toolkit computes itself.
    const std::vector<long> kept = Ranges(views.traced);
    views.traced->GetBuffer().UpdateRanges();
    EXPECT_EQ(kept, Ranges(views.traced));
}

} // namespace

TEST(Trace, AppendTraceBuildsWhatAppendTextBuilds)
{
    Views views;
    ExpectSameAsReference(views, "nothing");
    // Commands and replies as the link traces them, and the other texts that
    // reach the receive view: CR LF and lone CR line ends, empty texts,
    // Windows-1252 letters, STX/ETX inside a command, several lines at once.
    const char* const texts[] = {
        ">@", "\n", "Rufboje RB-K7 V2.3", "\n", "Pager Parameter\r\n",
        ">Setze:1 \x02" "Fernl\xF6schung\x03 000 000 000 000 000 Ende", "\n",
        "--- dp:8 eol:11 i:10 ---\r", "1", "\r", "v:", "a\n\nb", "\r\n", "\n", "x\ry\r\nz",
    };
    for (const char* t : texts) {
        views.Append(t);
        ExpectSameAsReference(views, t);
    }
    // An empty text adds nothing.
    const wxString before = views.traced->GetValue();
    const long end = views.traced->GetLastPosition();
    AppendTrace(views.traced, "");
    EXPECT_EQ(views.traced->GetValue(), before);
    EXPECT_EQ(views.traced->GetLastPosition(), end);

    // Laid out (as when the view is drawn), it shows every line.
    for (wxRichTextCtrl* v : {views.reference, views.traced}) {
        v->Move(0, 0);
        v->LayoutContent();
        v->ShowPosition(v->GetLastPosition());
    }
    EXPECT_EQ(views.traced->GetNumberOfLines(), views.reference->GetNumberOfLines());
    EXPECT_GT(views.traced->GetNumberOfLines(), 10);
}

TEST(Trace, TwentyThousandLinesStayCheap)
{
    // The toolkit's AppendText needs many minutes for this (its cost grows
    // with the content); appends whose cost does not grow take a second or
    // two, and the bound only catches the growing kind.
    Views views;
    const auto start = std::chrono::steady_clock::now();
    int lines = 0;
    for (; lines < 20000; ++lines) {
        AppendTrace(views.traced, ">Lese:12");
        AppendTrace(views.traced, "\n");
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kHangMs))
            break;
    }
    EXPECT_EQ(lines, 20000) << "appending took more than " << kHangMs / 1000 << " s";
    const wxString value = views.traced->GetValue();
    EXPECT_EQ(value.length(), 20000u * 9u);
    EXPECT_TRUE(value.EndsWith(wxT(">Lese:12\n")));
    EXPECT_EQ(views.traced->GetLastPosition(), 20000 * 9);
}
