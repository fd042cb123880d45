// What the user and the pager do while a handler sits in a yield or a box:
// message boxes here stay up with their own event loop running, as real
// modal boxes do, so timers tick inside them.
#include "Harness.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <wx/radiobut.h>
#include <wx/app.h>
#include <wx/weakref.h>

#include "../common/Files.h"
#include "config/Config.h"
#include "link/Link.h"
#include "window/Controls.h"
#include "window/Ids.h"
#include "window/TextConv.h"

namespace {

const wxString kTransferFailed = wxT("Die Datenübertragung ist fehlgeschlagen");

bool LampOn(FunkwachtFrm* f) { return f->WxRadioButtonVerbindung->GetValue(); }

// The titles of the message boxes shown, file dialogs left out.
std::vector<wxString> BoxTitles()
{
    std::vector<wxString> titles;
    for (const CaughtDialog& d : Dialogs())
        if (!d.fileDialog)
            titles.push_back(d.title);
    return titles;
}

} // namespace

class WhileBoxUp : public WindowTest {
protected:
    pagersim::Pager& Sim() { return pagersim::Sim(); }

    // The window with the pager found and its start-up refresh done.
    void Ready()
    {
        MakeFrame();
        ASSERT_TRUE(PumpUntil([&] { return frame->WxButtonPagerPc->IsEnabled() && RefreshPending == 0; },
                              kHangMs));
        Pump(50);
        Sim().ClearLog();
        ClearDialogs();
    }

    // A .pag file, in a folder removed at the end, whose two texts are
    // "Aus Datei" and "Datei räumt".
    std::string FileWithOtherTexts(const std::string& name)
    {
        dir_ = MakeTempDir();
        const std::string path = dir_ + "/" + name;
        WriteAll(path, "Pagername:Aus Datei\r\nFernloeschung:Datei r\xE4umt\r\n");
        return path;
    }

    // Runs `act` in the run's first yield after a command that begins with
    // `prefix`; acted_ says whether it has run.
    void ActAfter(const std::string& prefix, std::function<void()> act)
    {
        acted_ = false;
        Sim().SetReplyOverride([this, prefix, act](const std::string& cmd) -> std::optional<std::string> {
            if (!acted_ && cmd.rfind(prefix, 0) == 0) {
                acted_ = true;
                wxTheApp->CallAfter(act);
            }
            return std::nullopt;
        });
    }

    void PagerHoldsOldTexts()
    {
        Sim().Mem().pagerName = "Pager:Alt";
        Sim().Mem().remoteDeleteText = "alter Text";
    }

    // The pager holds "Pager:Alt" and "alter Text", the user has typed
    // "Pager:Neu" and "Tisch räumen", and the next "PC -> Pager" loses the
    // pager at its configuration byte.
    void TypeTextsAndLoseThePagerAtTheConfigurationByte()
    {
        PagerHoldsOldTexts();
        frame->WxEditPagername->SetValue(wxT("Pager:Neu"));
        frame->WxEditFernloeschtext->SetValue(wxT("Tisch räumen"));
        Sim().SetReplyOverride([this](const std::string& cmd) -> std::optional<std::string> {
            if (!lost_ && cmd.rfind(">Setze Konfiguration:", 0) == 0) {
                lost_ = true;
                Sim().Unplug(); // the command goes out, no reply comes back
                return std::string();
            }
            return std::nullopt;
        });
    }

    void TearDown() override
    {
        Sim().SetReplyOverride(nullptr);
        KeepBoxesUp(0);
        WindowTest::TearDown();
        if (!dir_.empty())
            RemoveTree(dir_);
    }

    bool lost_ = false;
    bool acted_ = false;
    std::string dir_; // a folder for files, removed at the end
};

// The user closes the window during "Pager -> PC"; the run's error box then
// stays up for 800 ms. Nothing may open the pager or send a command
// after the close, and the window and its handle are gone at the end.
TEST_F(WhileBoxUp, ClosingDuringATransferEndsAllUseOfThePager)
{
    Ready();
    Sim().SetLatencyMs(20);
    KeepBoxesUp(800);
    const int opens = Sim().OpenCount();
    FunkwachtFrm* f = frame;
    wxWeakRef<wxWindow> window(f);
    size_t commandsAtClose = 0;
    // The user closes the window in the yield after the tenth entry.
    Sim().SetReplyOverride([&](const std::string& cmd) -> std::optional<std::string> {
        if (cmd == ">Lese:9")
            wxTheApp->CallAfter([&] {
                commandsAtClose = Sim().Commands().size();
                f->Close();
            });
        return std::nullopt;
    });
    frame = nullptr; // the window deletes itself

    Click(f->WxButtonPagerPc);
    ASSERT_TRUE(PumpUntil([&] { return !window; }, kHangMs)) << "the window is deleted";
    Pump(300); // a reconnect tick would come within 100 ms

    EXPECT_GT(commandsAtClose, 0u) << "the close came during the run";
    EXPECT_EQ(Sim().Commands().size(), commandsAtClose) << "no command after the close";
    EXPECT_EQ(Sim().OpenCount(), opens) << "the pager is not opened again";
    EXPECT_FALSE(Sim().DeviceOpen());
    EXPECT_EQ(Sim().InvalidHandleCalls(), 0);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].text, kTransferFailed);
}

// "PC -> Pager" loses the pager at the configuration byte, which is reported
// and does not end the run; the pager is found again while that box is up,
// and the reconnect reads the pager's settings. The run must still send the
// texts the user had typed when it started, and, having shown the error
// box, does not report success.
TEST_F(WhileBoxUp, ReconnectInsideTheConfigurationBoxKeepsTheRunsTexts)
{
    Ready();
    TypeTextsAndLoseThePagerAtTheConfigurationByte();
    bool readInside = false;
    OnNextDialog([&] {
        const size_t before = Sim().Commands().size();
        Sim().Plug();
        readInside = PumpUntil(
            [&] {
                const std::vector<std::string>& sent = Sim().Commands();
                return std::find(sent.begin() + static_cast<long>(before), sent.end(),
                                 ">List Adresstext") != sent.end();
            },
            kHangMs);
    });

    Click(frame->WxButtonPcPager);

    EXPECT_TRUE(readInside) << "the reconnect read the settings inside the box";
    EXPECT_EQ(Sim().OpenCount(), 2);
    EXPECT_EQ(Sim().Mem().pagerName, "Pager:Neu");
    EXPECT_EQ(Sim().Mem().remoteDeleteText, "Tisch r\xE4umen");
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].text, kTransferFailed);
}

// The same loss at the configuration byte, with the pager plugged back in
// while that box stays up for a second: the reconnect and the start-up
// refresh run inside it. Once the pager has taken the run's texts, the
// window holds them, so a second "PC -> Pager" sends them again.
TEST_F(WhileBoxUp, AfterAReconnectInsideTheRunTheWindowHoldsTheSentTexts)
{
    Ready();
    TypeTextsAndLoseThePagerAtTheConfigurationByte();
    KeepBoxesUp(1000);
    OnNextDialog([&] { Sim().Plug(); });

    Click(frame->WxButtonPcPager);

    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].text, kTransferFailed);
    EXPECT_EQ(Sim().OpenCount(), 2) << "found again inside the box";
    ASSERT_EQ(Sim().Mem().pagerName, "Pager:Neu");
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:Neu"));
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("Tisch räumen"));
    EXPECT_EQ(PagerName, "Pager:Neu");
    EXPECT_EQ(RemoteDeleteText, "Tisch r\xE4umen");

    // Nothing changed by the user: the second run sends the same texts.
    KeepBoxesUp(0);
    Sim().Mem().pagerName = "anders";
    Sim().Mem().remoteDeleteText = "anders";
    ClearDialogs();
    Click(frame->WxButtonPcPager);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Erfolg"));
    EXPECT_EQ(Sim().Mem().pagerName, "Pager:Neu");
    EXPECT_EQ(Sim().Mem().remoteDeleteText, "Tisch r\xE4umen");
}

// During "PC -> Pager" the user types a new text into one of the two free
// texts (a real text event) or opens a file, and may then do something that
// takes the fields into the stored texts. The run sends the texts of its
// start; afterwards the field still shows what the user put there, and the
// next run sends it.
TEST_F(WhileBoxUp, TextChangedDuringTheRunStaysInItsField)
{
    enum class Then { Nothing, Loeschen, Lernen, Speichern };
    struct Case {
        const char* what;
        bool pagerName;     // else the remote-delete text
        bool openFile;      // the text comes from a file, not typed
        Then then;
        bool storedTakesIt; // the stored text holds the user's text afterwards
    } cases[] = {
        {"name typed", true, false, Then::Nothing, false},
        {"name typed, then Löschen", true, false, Then::Loeschen, true},
        {"name typed, then Lernen", true, false, Then::Lernen, true},
        {"name typed, then saved", true, false, Then::Speichern, true},
        {"remote-delete text typed, then Löschen", false, false, Then::Loeschen, true},
        {"file opened", true, true, Then::Nothing, true},
        {"file opened, then Löschen", false, true, Then::Loeschen, true},
    };
    const std::string opened = FileWithOtherTexts("offen.pag");
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PagerHoldsOldTexts();
        LimitedTextCtrl* field = c.pagerName ? frame->WxEditPagername : frame->WxEditFernloeschtext;
        LimitedTextCtrl* other = c.pagerName ? frame->WxEditFernloeschtext : frame->WxEditPagername;
        frame->WxEditPagername->SetValue(wxT("Pager:Start"));
        frame->WxEditFernloeschtext->SetValue(wxT("Starttext"));
        const std::string start = c.pagerName ? "Pager:Start" : "Starttext";
        const wxString users = !c.openFile ? wxString(wxT("Neu getippt ä"))
                               : c.pagerName ? wxString(wxT("Aus Datei"))
                                             : wxString(wxT("Datei räumt"));
        const std::string usersBytes = FromWx(users);
        std::string& stored = c.pagerName ? PagerName : RemoteDeleteText;

        // The user acts in the run's yield after its third entry.
        ActAfter(">Setze:2 ", [&] {
            if (c.openFile) {
                QueueFileAnswer(opened);
                Click(frame->WxButtonOeffnen);
            } else {
                field->SetValue(users);
            }
            switch (c.then) {
            case Then::Nothing: break;
            case Then::Loeschen: Click(frame->WxButtonE[5]); break;
            case Then::Lernen: Click(frame->WxButtonL[5]); break;
            case Then::Speichern:
                QueueFileAnswer(dir_ + "/gespeichert.pag");
                Click(frame->WxButtonSpeichern);
                break;
            }
        });
        ClearDialogs();
        Click(frame->WxButtonPcPager);
        Sim().SetReplyOverride(nullptr);
        frame->WxTimerLernen->Stop();

        ASSERT_TRUE(acted_);
        EXPECT_EQ(BoxTitles(), std::vector<wxString>{wxT("Erfolg")});
        EXPECT_EQ(c.pagerName ? Sim().Mem().pagerName : Sim().Mem().remoteDeleteText, start)
            << "the run sends the text of its start";
        EXPECT_EQ(field->GetValue(), users);
        EXPECT_EQ(stored, c.storedTakesIt ? usersBytes : start);
        if (!c.openFile) {
            // The other text, untouched by the user, holds what the run sent.
            EXPECT_EQ(other->GetValue(), c.pagerName ? wxT("Starttext") : wxT("Pager:Start"));
        }
        if (c.then == Then::Speichern) {
            EXPECT_NE(ReadAll(dir_ + "/gespeichert.pag").find("Pagername:" + usersBytes + "\r\n"),
                      std::string::npos);
        }

        // The next run sends what the field shows.
        ClearDialogs();
        Click(frame->WxButtonPcPager);
        EXPECT_EQ(BoxTitles(), std::vector<wxString>{wxT("Erfolg")});
        EXPECT_EQ(c.pagerName ? Sim().Mem().pagerName : Sim().Mem().remoteDeleteText, usersBytes);
    }
}

// During "PC -> Pager" the user corrects both free texts, by typing or by
// opening a file, and clicks "PC -> Pager" again: the second run goes
// through inside the first one's yield, and then the first run goes on. The
// pager and the fields end with the corrected texts, and the next run sends
// them.
TEST_F(WhileBoxUp, TextsCorrectedForASecondRunAreTheOnesThatStay)
{
    struct Case {
        const char* what;
        bool openFile;      // else typed
        const char* moment; // the user acts in the yield after this command of the first run
    } cases[] = {
        {"typed, during the entries", false, ">Setze:5 "},
        {"typed, between the two texts", false, ">Setze Text_Fernloeschung:"},
        {"file opened, during the entries", true, ">Setze:5 "},
        {"file opened, between the two texts", true, ">Setze Text_Fernloeschung:"},
    };
    const std::string opened = FileWithOtherTexts("korrektur.pag");
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PagerHoldsOldTexts();
        frame->WxEditPagername->SetValue(wxT("Pager:Tippfhler"));
        frame->WxEditFernloeschtext->SetValue(wxT("Tippfhler"));
        const wxString name = c.openFile ? wxT("Aus Datei") : wxT("Pager:Korrekt");
        const wxString remoteDelete = c.openFile ? wxT("Datei räumt") : wxT("Korrekt ä");

        ActAfter(c.moment, [&] {
            if (c.openFile) {
                QueueFileAnswer(opened);
                Click(frame->WxButtonOeffnen);
            } else {
                frame->WxEditPagername->SetValue(name);
                frame->WxEditFernloeschtext->SetValue(remoteDelete);
            }
            Click(frame->WxButtonPcPager);
        });
        ClearDialogs();
        Click(frame->WxButtonPcPager);
        Sim().SetReplyOverride(nullptr);

        ASSERT_TRUE(acted_);
        EXPECT_EQ(BoxTitles(), (std::vector<wxString>{wxT("Erfolg"), wxT("Erfolg")}));
        EXPECT_EQ(Sim().Mem().pagerName, FromWx(name));
        EXPECT_EQ(Sim().Mem().remoteDeleteText, FromWx(remoteDelete));
        EXPECT_EQ(frame->WxEditPagername->GetValue(), name);
        EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), remoteDelete);
        EXPECT_EQ(PagerName, FromWx(name));
        EXPECT_EQ(RemoteDeleteText, FromWx(remoteDelete));

        // The next run sends the corrected texts.
        Sim().Mem().pagerName = "anders";
        Sim().Mem().remoteDeleteText = "anders";
        Sim().ClearLog();
        ClearDialogs();
        Click(frame->WxButtonPcPager);
        EXPECT_EQ(BoxTitles(), std::vector<wxString>{wxT("Erfolg")});
        const std::vector<std::string>& sent = Sim().Commands();
        EXPECT_NE(std::find(sent.begin(), sent.end(),
                            ">Setze Text_Fernloeschung:" + FromWx(remoteDelete)),
                  sent.end());
        EXPECT_NE(std::find(sent.begin(), sent.end(), ">Setze Adresstext:" + FromWx(name)),
                  sent.end());
        EXPECT_EQ(Sim().Mem().pagerName, FromWx(name));
        EXPECT_EQ(Sim().Mem().remoteDeleteText, FromWx(remoteDelete));
    }
}

// A pager that opens but never answers, with nobody clicking OK for 20 s:
// each refresh waits for its reply, tears the link down and shows its box;
// no further refresh may start inside that box.
TEST_F(WhileBoxUp, SilentPagerDoesNotNestBoxes)
{
    MakeFrame("Rufboje RB-K7 V2.3", /*plugged=*/false);
    Sim().StopAnswering();
    KeepBoxesUp(20000);
    Sim().Plug();
    Pump(20000);

    ASSERT_GE(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].text, kTransferFailed);
    EXPECT_EQ(MaxBoxDepth(), 1);
    EXPECT_EQ(Sim().InvalidHandleCalls(), 0);
}

// The pager is lost within 5 s of a start-up refresh and found again, silent:
// the reconnect's settings box is up when the refresh's second tick comes,
// with a refresh due. That tick must not run the refresh inside the box; it
// runs once the box is closed.
TEST_F(WhileBoxUp, StartupTickInsideAReconnectBoxWaitsForIt)
{
    Ready(); // the refresh's second tick is due within 5 s
    Sim().StopAnswering();
    Sim().Unplug();
    ASSERT_TRUE(PumpUntil([&] { return !LampOn(frame); }, kHangMs));

    TimerTicks startup(frame, ID_WXTIMERSTARTUP, &FunkwachtFrm::WxTimerStartupTimer);
    bool tickInsideBox = false;
    startup.before = [&](int) {
        if (frame->InRefresh() && RefreshPending == 1)
            tickInsideBox = true;
    };
    KeepBoxesUp(300);
    OnNextDialog([&] {
        PumpUntil([&] { return tickInsideBox; }, kHangMs);
        Sim().ResumeAnswering();
    });
    Sim().Plug();
    ASSERT_TRUE(PumpUntil([&] { return LampOn(frame) && RefreshPending == 0; }, kHangMs));

    EXPECT_TRUE(tickInsideBox) << "the start-up tick came inside the reconnect's box";
    ASSERT_GE(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].text, kTransferFailed);
    EXPECT_EQ(MaxBoxDepth(), 1);
    EXPECT_EQ(Sim().InvalidHandleCalls(), 0);
}

// The pager is pulled out during "Pager -> PC" and plugged back in while the
// run's error box is up: the reconnect finds it right there, inside the box.
TEST_F(WhileBoxUp, ReplugInsideATransferBoxIsFoundAtOnce)
{
    Ready();
    Sim().UnplugAtCommand(5);
    bool foundInside = false;
    OnNextDialog([&] {
        Sim().Plug();
        foundInside = PumpUntil([&] { return LampOn(frame) && frame->WxButtonPagerPc->IsEnabled(); },
                                kHangMs);
    });

    Click(frame->WxButtonPagerPc);

    EXPECT_TRUE(foundInside);
    EXPECT_EQ(Sim().OpenCount(), 2);
    ASSERT_GE(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].text, kTransferFailed);
    EXPECT_EQ(Sim().InvalidHandleCalls(), 0);
}
