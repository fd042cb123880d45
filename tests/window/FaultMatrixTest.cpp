// Faults at every transaction of the two bulk transfers, 64 entries: the
// pager is pulled out before each transaction of a run in turn, pulled out or
// falls silent inside a few chosen transactions, or answers a few chosen
// transactions with a garbled reply. A pager that goes inside a transaction
// costs the whole reply time (the wait takes a failed read for "no reply
// yet"), as silence does; pulled out between two transactions, the next
// write fails at once, so that is the fault tried at every index.
//
// For every case the run must come back, waiting out the reply time only
// where the fault calls for it (a hang fails), show exactly the boxes a run
// shows for that failure (never the success box after one that ends the
// run), leave the gauge at 0, use no closed device, let no reconnect in, and
// leave the tables, the settings and the pager's memory as far as the run
// had got: "Pager -> PC" changes nothing that it had not read well before
// the failure (a record whose reply failed keeps what it held), "PC -> Pager"
// leaves the tables alone and the pager holding what was written before.
// Either run shows at most one error box, and never the success box after it.
//
// One window serves all cases of a test. It is hidden, so that several
// hundred runs spend no time drawing; the transfer logic is the same.
#include "Harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>

#include <wx/app.h>

#include "config/Config.h"
#include "link/Link.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"
#include "window/TextConv.h"

namespace {

const char* const kK7 = "Rufboje RB-K7 V2.3"; // 64 entries, model code 21
constexpr int kEntries = 64;
constexpr int kRows = 16;
constexpr int kSettings = 6;
constexpr int kFirstRow = kEntries;             // transaction index of group-call row 0
constexpr int kFirstSetting = kEntries + kRows; // transaction index of the first setting
constexpr int kRun = kFirstSetting + kSettings; // transactions of a complete run
constexpr int kConfigOrder = 3;                 // "PC -> Pager": the configuration byte (order 4)
constexpr int kReplyWaitMs = 3000;              // an unanswered transaction takes at least this

const char kFehler[] = "Fehler";
const char kErfolg[] = "Erfolg";

enum class Dir { ToPc, ToPager };

enum class Fault {
    None,
    Pull,         // pulled out between transaction i-1 and i: the write of i fails
    UnplugInside, // pulled out once command i has arrived: the wait for its reply runs out
    Silent,       // command i and every later one unanswered; the pager is not found again
    Random,       // 64 random bytes (NULs included) as the reply to command i
    Filler,       // 64 bytes, none of them NUL, none of the words a reply is tested for
    Colon,        // a reply of only ':'
    Etx,          // a reply of only ETX
    NoText,       // "Pos:" and "Ende" but no "Text:"
    Full,         // 64 bytes, no NUL, everything the reply is tested for, landmark last
};

const char* FaultName(Fault f)
{
    switch (f) {
    case Fault::None: return "no fault";
    case Fault::Pull: return "pulled out before";
    case Fault::UnplugInside: return "pulled out inside";
    case Fault::Silent: return "silent from";
    case Fault::Random: return "random reply to";
    case Fault::Filler: return "64-byte filler reply to";
    case Fault::Colon: return "':' reply to";
    case Fault::Etx: return "ETX reply to";
    case Fault::NoText: return "no-text record reply to";
    case Fault::Full: return "full 64-byte reply to";
    }
    return "?";
}

struct Case {
    Dir dir;
    Fault fault;
    int at; // transaction index 0..kRun-1 (kRun with no fault)
};

const char* const kReadSettings[kSettings] = {
    ">List Modus_Fernloeschung", ">List Konfiguration", ">List Text_Fernloeschung",
    ">List Adresstext",          ">List Debug",         ">List E_Vibration",
};
const char* const kWriteSettings[kSettings] = {
    ">Setze Debug:",         ">Setze E_Vibration:",        ">Setze Modus_Fernloeschung:",
    ">Setze Konfiguration:", ">Setze Text_Fernloeschung:", ">Setze Adresstext:",
};

// How command t of a complete run begins (the whole command for reads).
std::string CommandStart(Dir dir, int t)
{
    if (dir == Dir::ToPc) {
        if (t < kFirstRow)
            return ">Lese:" + std::to_string(t);
        if (t < kFirstSetting)
            return ">Le-Kueche:" + std::to_string(t - kFirstRow);
        return kReadSettings[t - kFirstSetting];
    }
    if (t < kFirstRow)
        return ">Setze:" + std::to_string(t) + " ";
    if (t < kFirstSetting)
        return ">Se-Kueche:" + std::to_string(t - kFirstRow) + " ";
    return kWriteSettings[t - kFirstSetting];
}

std::string Describe(const Case& c)
{
    std::string s = c.dir == Dir::ToPc ? "Pager -> PC, " : "PC -> Pager, ";
    s += FaultName(c.fault);
    if (c.fault != Fault::None)
        s += " transaction " + std::to_string(c.at) + " (" + CommandStart(c.dir, c.at) + ")";
    return s;
}

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool Has(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// The garbled reply of `fault` to `command`; `seed` makes random bytes repeatable.
std::string Garbled(Fault fault, const std::string& command, unsigned seed)
{
    const char etx = '\x03';
    switch (fault) {
    case Fault::Random: {
        std::mt19937 gen(seed);
        static const char* const words[] = {"Pos", "Ende", "Text", "uebern", "loeschung",
                                            "Konfig", "Adress", "Debug", "Vibration"};
        for (;;) {
            std::string r(64, '\0');
            for (char& ch : r)
                ch = static_cast<char>(gen() & 0xFF);
            if (std::none_of(std::begin(words), std::end(words),
                             [&](const char* w) { return Has(r, w); }))
                return r;
        }
    }
    case Fault::Filler: {
        std::string r;
        for (int b = 0x80; b < 0xC0; ++b) // undefined Windows-1252 bytes included
            r += static_cast<char>(b);
        return r;
    }
    case Fault::Colon: return ":";
    case Fault::Etx: return std::string(1, etx);
    case Fault::NoText: return "Pos:Ende";
    case Fault::Full: {
        // The landmark that positions are read from comes last, so that
        // every position after it lies beyond the reply.
        std::string head, last;
        if (StartsWith(command, ">Lese:") || StartsWith(command, ">Le-Kueche:")) {
            head = "Pos:Ende Text:";
            last = std::string(1, etx);
        } else if (StartsWith(command, ">List ")) {
            head = command.substr(6);
            last = ":";
        } else if (StartsWith(command, ">Setze:") || StartsWith(command, ">Se-Kueche:")) {
            head = "Pos: uebernommen ";
        } else { // ">Setze <keyword>:<value>"
            head = command.substr(1, command.find(':') - 1) + " uebernommen ";
        }
        std::string r = head;
        for (char ch = 'a'; r.size() < 64 - last.size(); ch = ch == 'z' ? 'a' : ch + 1)
            r += ch;
        return r + last;
    }
    default: return std::string();
    }
}

// The text a full record reply carries: what follows "Text:", at most 29.
std::string FullRecordText()
{
    const std::string r = Garbled(Fault::Full, ">Lese:0", 0);
    const size_t start = r.find("Text:") + 5;
    return r.substr(start, std::min<size_t>(29, r.size() - 1 - start));
}

// What a run should leave, worked out from the rules of the two transfers.
enum class Rec { Read, Kept, FullText };            // a record after "Pager -> PC"
enum class Setting { Applied, Kept, Unknown };       // a setting after "Pager -> PC"

struct Expected {
    std::vector<std::string> boxes;  // titles, in order
    int arrived = 0;                 // commands that reached the pager
    int waits = 0;                   // transactions that waited out the reply time
    bool linkLost = false;
    Rec entry[kEntries];
    Rec row[kRows];
    Setting setting[kSettings];
    bool written[kRun];              // "PC -> Pager": stored on the pager
    int lastBuilt = -1;              // "PC -> Pager": the last transaction built
};

// The outcome of one transaction of a run with fault `c`.
enum class Tx { Ok, Lost, Refused, FullRecord, FullSetting };

Expected Work(const Case& c)
{
    Expected e;
    std::fill(std::begin(e.entry), std::end(e.entry), Rec::Kept);
    std::fill(std::begin(e.row), std::end(e.row), Rec::Kept);
    std::fill(std::begin(e.setting), std::end(e.setting), Setting::Kept);
    std::fill(std::begin(e.written), std::end(e.written), false);

    bool down = false;
    auto tx = [&](int t) -> Tx {
        e.lastBuilt = t;
        if (down)
            return Tx::Lost; // fails at once, nothing sent
        if (t != c.at || c.fault == Fault::None) {
            ++e.arrived;
            e.written[t] = true;
            return Tx::Ok;
        }
        const std::string cmd = CommandStart(c.dir, t);
        const bool read = StartsWith(cmd, ">Lese:") || StartsWith(cmd, ">Le-Kueche:");
        switch (c.fault) {
        case Fault::Pull:
            down = true;
            return Tx::Lost;
        case Fault::UnplugInside:
        case Fault::Silent:
            ++e.arrived;
            ++e.waits;
            down = true;
            return Tx::Lost;
        case Fault::Full:
            ++e.arrived;
            if (read)
                return Tx::FullRecord;
            if (cmd == ">List E_Vibration")
                return Tx::Refused; // its value lies beyond the reply
            return c.dir == Dir::ToPc ? Tx::FullSetting : Tx::Ok;
        default:
            ++e.arrived;
            return Tx::Refused;
        }
    };
    auto fail = [&] { e.boxes.push_back(kFehler); };
    auto toPc = [&] {
        for (int n = 0; n < kEntries; ++n) {
            const Tx r = tx(n);
            if (r == Tx::Ok || r == Tx::FullRecord) {
                e.entry[n] = r == Tx::Ok ? Rec::Read : Rec::FullText;
                continue;
            }
            fail();
            break;
        }
        if (!e.boxes.empty())
            return;
        bool rowFailed = false;
        for (int k = 0; k < kRows; ++k) {
            const Tx r = tx(kFirstRow + k);
            if (r == Tx::Ok || r == Tx::FullRecord)
                e.row[k] = r == Tx::Ok ? Rec::Read : Rec::FullText;
            else
                rowFailed = true;
        }
        if (rowFailed) {
            fail();
            return;
        }
        for (int s = 0; s < kSettings; ++s) {
            const Tx r = tx(kFirstSetting + s);
            if (r != Tx::Ok && r != Tx::FullSetting) {
                fail();
                break;
            }
            e.setting[s] = r == Tx::Ok ? Setting::Applied : Setting::Unknown;
        }
    };
    auto toPager = [&] {
        auto ok = [](Tx r) { return r == Tx::Ok; };
        for (int n = 0; n < kEntries; ++n)
            if (!ok(tx(n))) {
                fail();
                return;
            }
        bool rowFailed = false;
        for (int k = 0; k < kRows; ++k)
            rowFailed = !ok(tx(kFirstRow + k)) || rowFailed;
        if (rowFailed) {
            fail();
            return;
        }
        // A failed configuration byte is reported and the run goes on; a
        // later failure shows no second box, and no success follows.
        bool shown = false;
        for (int s = 0; s < kSettings; ++s) {
            if (ok(tx(kFirstSetting + s)))
                continue;
            if (!shown)
                fail();
            shown = true;
            if (s != kConfigOrder)
                return;
        }
        if (!shown)
            e.boxes.push_back(kErfolg);
    };
    if (c.dir == Dir::ToPc)
        toPc();
    else
        toPager();
    e.linkLost = down;
    return e;
}

std::string Text(const char (&t)[30]) { return std::string(t, strnlen(t, sizeof t)); }

std::string Id(const uint8_t id[5])
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u.%u", id[0], id[1], id[2], id[3], id[4]);
    return buf;
}

// Collects the differences of one case, so that a failing case reports them
// in one message.
struct Diffs {
    std::ostringstream out;
    int count = 0;
    template <class A, class B> void Eq(const std::string& what, const A& got, const B& want)
    {
        if (got == want)
            return;
        ++count;
        out << "\n  " << what << ": got " << got << ", want " << want;
    }
    void True(const std::string& what, bool ok)
    {
        if (!ok) {
            ++count;
            out << "\n  " << what;
        }
    }
};

} // namespace

class FaultMatrix : public WindowTest {
protected:
    pagersim::Pager& Sim() { return pagersim::Sim(); }

    void SetUp() override
    {
        MakeFrame(kK7);
        Sim().SetLatencyMs(0);
        Sim().SetReplyOverride([this](const std::string& cmd) { return Answer(cmd); });
        ASSERT_TRUE(PumpUntil([&] { return Connected() && frame->WxButtonPagerPc->IsEnabled(); },
                              kHangMs));
        ASSERT_EQ(EntryCount, static_cast<uint32_t>(kEntries));
        ASSERT_NE(PagerModel, 0);
        frame->Hide();
        Pump(20);
    }

    void TearDown() override
    {
        Sim().SetReplyOverride(nullptr);
        WindowTest::TearDown();
    }

    bool Connected() const { return Device != nullptr && RefreshPending == 0; }

    // The pager's answer in the place of the simulated one: the fault of the
    // running case, and repeater replies that spare the start-up refresh its
    // pauses (a repeater test taken, a status that is never current).
    std::optional<std::string> Answer(const std::string& cmd)
    {
        if (cmd == ">Setze Repeatertest:1")
            return std::string("Setze Repeatertest uebernommen");
        if (cmd == ">Lese Repeaterstatus")
            return std::string("Repeaterstatus: 00");
        if (!running)
            return std::nullopt;
        gaugeMax = std::max(gaugeMax, frame->WxGaugeDaten->GetValue());
        const int index = static_cast<int>(Sim().Commands().size()) - 1;
        if (current.fault == Fault::Pull && index == current.at - 1) {
            // Gone before the run sends its next command (the run yields first).
            wxTheApp->CallAfter([] { pagersim::Sim().Unplug(); });
            return std::nullopt;
        }
        if (index != current.at)
            return std::nullopt;
        switch (current.fault) {
        case Fault::None:
        case Fault::Pull:
        case Fault::UnplugInside:
            return std::nullopt;
        case Fault::Silent:
            // Deaf from now on and, like a hung pager that has dropped off the
            // bus, not found again by the reconnect before the run is over
            // (the simulator's boot-loader state: no replies, no new opens).
            Sim().StopAnswering(1);
            Sim().Mem().inBootloader = true;
            return std::string();
        default:
            return Garbled(current.fault, cmd,
                           static_cast<unsigned>(current.at * 2 + (current.dir == Dir::ToPc)));
        }
    }

    // A connected pager with fresh memory and the start-up refresh done. A lost
    // link is found again by running the reconnect and the start-up refresh
    // through the window's event table at once, not after their timer delays.
    void Reconnect()
    {
        wxTheApp->ProcessPendingEvents();
        Sim().Reset(kK7);
        Sim().SetLatencyMs(0);
        Sim().SetReplyOverride([this](const std::string& cmd) { return Answer(cmd); });
        if (!Device) {
            wxTimerEvent tick(*frame->WxTimerConnect);
            frame->GetEventHandler()->ProcessEvent(tick);
        }
        if (RefreshPending) {
            wxTimerEvent tick(*frame->WxTimerStartup);
            frame->GetEventHandler()->ProcessEvent(tick);
        }
        ASSERT_TRUE(Connected());
        ASSERT_TRUE(frame->WxButtonPagerPc->IsEnabled());
        ASSERT_FALSE(frame->WxTimerConnect->IsRunning());
        ClearDialogs();
    }

    // Tables, settings and controls for "Pager -> PC": everything differs from
    // what the pager holds.
    void PrepareToPc()
    {
        for (int n = 0; n < kEntries; ++n) {
            StoreText(EntryTable[n].text, "vorher " + std::to_string(n));
            const uint8_t id[5] = {200, uint8_t(n), 1, 2, 3};
            std::memcpy(EntryTable[n].id, id, 5);
            auto& p = Sim().Mem().entries[n];
            p.text = "Ruf " + std::to_string(n) + (n % 3 ? "" : " K\xFC" "che");
            const uint8_t pid[5] = {uint8_t(n), 7, 8, 9, uint8_t(n % 10)};
            std::memcpy(p.id, pid, 5);
        }
        for (int k = 0; k < kRows; ++k) {
            auto& p = Sim().Mem().groups[k];
            p.text = "Gruppe " + std::to_string(k + 1);
            p.key = uint8_t((k * 3) % 32 + 1);
            p.station = uint8_t((k * 5) % 16 + 1);
            StoreText(GroupCallTable[k].text, "vorher Gruppe " + std::to_string(k));
            GroupCallTable[k].key = uint8_t(p.key % 32 + 1);
            GroupCallTable[k].station = uint8_t(p.station % 16 + 1);
        }
        auto& m = Sim().Mem();
        m.remoteDeleteMode = 6; // flag 4 and "empfangen"
        m.configByte = 5;       // reception while charging, group mode
        m.remoteDeleteText = "Alarm weg";
        m.pagerName = "Theke 3";
        m.battery = 1;
        m.optionByte = 3;       // vibration, loud buzzer

        PagerName = "PN vorher";
        RemoteDeleteText = "FL vorher";
        RemoteDeleteFlag4 = 0;
        VibrationFlags = 0x40;
        ConfigFlags = 0x20;
        frame->ShowEntryPage();
        frame->WxCheckBoxFernloeschung->SetValue(false);
        frame->WxCheckBoxFLSenden->SetValue(true);
        frame->WxCheckBoxFLEmpfangen->SetValue(false);
        frame->WxCheckBoxLadeEmpfang->SetValue(false);
        frame->WxCheckBoxAnbleiben->SetValue(true);
        frame->WxCheckBoxGruppenmodus->SetValue(false);
        frame->WxCheckBoxBatteriespannung->SetValue(false);
        frame->WxChoiceSummer->SetSelection(2);
        frame->WxCheckBoxVibrationsmotor->SetValue(false);
        frame->WxCheckBoxLEDS->SetValue(true);
        beforeEntries.assign(std::begin(EntryTable), std::end(EntryTable));
        beforeRows.assign(std::begin(GroupCallTable), std::end(GroupCallTable));
    }

    // Tables, settings and controls for "PC -> Pager": the pager holds other
    // values everywhere.
    void PrepareToPager()
    {
        for (int n = 0; n < kEntries; ++n) {
            StoreText(EntryTable[n].text, "neu " + std::to_string(n) + (n % 4 ? "" : " \xE4"));
            const uint8_t id[5] = {uint8_t(n), 50, 51, 52, 53};
            std::memcpy(EntryTable[n].id, id, 5);
            auto& p = Sim().Mem().entries[n];
            p.text = "alt " + std::to_string(n);
            const uint8_t pid[5] = {9, 9, 9, 9, uint8_t(n)};
            std::memcpy(p.id, pid, 5);
        }
        for (int k = 0; k < kRows; ++k) {
            StoreText(GroupCallTable[k].text, "neu Gruppe " + std::to_string(k));
            GroupCallTable[k].key = uint8_t(k % 31 + 2);
            GroupCallTable[k].station = uint8_t(k % 15 + 2);
            auto& p = Sim().Mem().groups[k];
            p.text = "alt Gruppe " + std::to_string(k);
            p.key = 1;
            p.station = 1;
        }
        auto& m = Sim().Mem();
        m.battery = 0;
        m.optionByte = 0;
        m.remoteDeleteMode = 0;
        m.configByte = 0;
        m.remoteDeleteText = "FL alt";
        m.pagerName = "PN alt";

        PagerName = "PN neu";
        RemoteDeleteText = "FL neu";
        RemoteDeleteFlag4 = 0;
        VibrationFlags = 0;
        ConfigFlags = 0;
        frame->ShowEntryPage();
        frame->WxCheckBoxBatteriespannung->SetValue(true);   // Debug:001
        frame->WxChoiceSummer->SetSelection(1);              // quiet buzzer: 8
        frame->WxCheckBoxVibrationsmotor->SetValue(true);    // + 1
        frame->WxCheckBoxLEDS->SetValue(false);
        frame->WxCheckBoxFernloeschung->SetValue(true);      // mode 1
        frame->WxCheckBoxFLSenden->SetValue(true);
        frame->WxCheckBoxFLEmpfangen->SetValue(false);
        frame->WxCheckBoxLadeEmpfang->SetValue(true);        // configuration 3
        frame->WxCheckBoxAnbleiben->SetValue(true);
        frame->WxCheckBoxGruppenmodus->SetValue(false);
        beforeEntries.assign(std::begin(EntryTable), std::end(EntryTable));
        beforeRows.assign(std::begin(GroupCallTable), std::end(GroupCallTable));
        beforePager = Sim().Mem();
    }

    void CheckToPc(const Expected& e, Diffs& d)
    {
        const pagersim::Memory& m = Sim().Mem();
        const std::string full = FullRecordText();
        const uint8_t zero[5] = {0, 0, 0, 0, 0};
        std::string wantPage[16], wantGroup[16];
        for (int n = 0; n < kEntries; ++n) {
            const CallEntry& got = EntryTable[n];
            const CallEntry& was = beforeEntries[n];
            std::string text = Text(was.text), id = Id(was.id);
            switch (e.entry[n]) {
            case Rec::Read: text = m.entries[n].text; id = Id(m.entries[n].id); break;
            case Rec::Kept: break;
            case Rec::FullText: text = full; id = Id(zero); break;
            }
            d.Eq("entry " + std::to_string(n) + " text", Text(got.text), text);
            d.Eq("entry " + std::to_string(n) + " id", Id(got.id), id);
            if (n < 16)
                wantPage[n] = text;
        }
        for (int k = 0; k < kRows; ++k) {
            const GroupCallEntry& got = GroupCallTable[k];
            const GroupCallEntry& was = beforeRows[k];
            std::string text = Text(was.text);
            int key = was.key, station = was.station;
            switch (e.row[k]) {
            case Rec::Read: text = m.groups[k].text; key = m.groups[k].key; station = m.groups[k].station; break;
            case Rec::Kept: break;
            case Rec::FullText: text = full; key = station = 0; break;
            }
            const std::string r = "row " + std::to_string(k);
            d.Eq(r + " text", Text(got.text), text);
            d.Eq(r + " key", int(got.key), key);
            d.Eq(r + " station", int(got.station), station);
            wantGroup[k] = text;
        }
        // The page is shown again from the tables.
        for (int r = 0; r < 16; ++r) {
            d.Eq("page entry field " + std::to_string(r + 1), FromWx(frame->WxEditT[r]->GetValue()),
                 wantPage[r]);
            d.Eq("page row field " + std::to_string(r + 1), FromWx(frame->WxEditKM[r]->GetValue()),
                 wantGroup[r]);
        }

        auto is = [&](int order, Setting s) { return e.setting[order] == s; };
        using S = Setting;
        if (!is(0, S::Unknown)) { // remote-delete mode 6: flag 4, "empfangen"
            const bool a = is(0, S::Applied);
            d.Eq("RemoteDeleteFlag4", int(RemoteDeleteFlag4), a ? 1 : 0);
            d.Eq("Fernloeschung", frame->WxCheckBoxFernloeschung->GetValue(), a);
            d.Eq("aussenden", frame->WxCheckBoxFLSenden->GetValue(), !a);
            d.Eq("empfangen", frame->WxCheckBoxFLEmpfangen->GetValue(), a);
        }
        if (!is(1, S::Unknown)) { // configuration 5
            const bool a = is(1, S::Applied);
            d.Eq("LadeEmpfang", frame->WxCheckBoxLadeEmpfang->GetValue(), a);
            d.Eq("Anbleiben", frame->WxCheckBoxAnbleiben->GetValue(), !a);
            d.Eq("Gruppenmodus", frame->WxCheckBoxGruppenmodus->GetValue(), a);
        }
        d.Eq("ConfigFlags", int(ConfigFlags), 0x20); // never changed by the read
        if (!is(2, S::Unknown)) {
            const std::string want = is(2, S::Applied) ? "Alarm weg" : "FL vorher";
            d.Eq("RemoteDeleteText", RemoteDeleteText, want);
            d.Eq("remote-delete text field", FromWx(frame->WxEditFernloeschtext->GetValue()), want);
        }
        if (!is(3, S::Unknown)) {
            const std::string want = is(3, S::Applied) ? "Theke 3" : "PN vorher";
            d.Eq("PagerName", PagerName, want);
            d.Eq("pager name field", FromWx(frame->WxEditPagername->GetValue()), want);
        }
        if (!is(4, S::Unknown))
            d.Eq("Batteriespannung", frame->WxCheckBoxBatteriespannung->GetValue(),
                 is(4, S::Applied));
        if (!is(5, S::Unknown)) { // option byte 3: vibration, loud buzzer
            const bool a = is(5, S::Applied);
            d.Eq("VibrationFlags", int(VibrationFlags), a ? 3 : 0x40);
            d.Eq("Summer", frame->WxChoiceSummer->GetSelection(), a ? 0 : 2);
            d.Eq("Vibrationsmotor", frame->WxCheckBoxVibrationsmotor->GetValue(), a);
            d.Eq("LEDS", frame->WxCheckBoxLEDS->GetValue(), !a);
        }
    }

    void CheckToPager(const Expected& e, Diffs& d)
    {
        // The tables are what the run started with.
        for (int n = 0; n < kEntries; ++n) {
            d.Eq("entry " + std::to_string(n) + " text", Text(EntryTable[n].text),
                 Text(beforeEntries[n].text));
            d.Eq("entry " + std::to_string(n) + " id", Id(EntryTable[n].id), Id(beforeEntries[n].id));
        }
        for (int k = 0; k < kRows; ++k) {
            const std::string r = "row " + std::to_string(k);
            d.Eq(r + " text", Text(GroupCallTable[k].text), Text(beforeRows[k].text));
            d.Eq(r + " key", int(GroupCallTable[k].key), int(beforeRows[k].key));
            d.Eq(r + " station", int(GroupCallTable[k].station), int(beforeRows[k].station));
        }
        d.Eq("PagerName", PagerName, std::string("PN neu"));
        d.Eq("RemoteDeleteText", RemoteDeleteText, std::string("FL neu"));
        // Flags rebuilt once the run has built their command.
        d.Eq("VibrationFlags", int(VibrationFlags), e.lastBuilt >= kFirstSetting + 1 ? 9 : 0);
        d.Eq("ConfigFlags", int(ConfigFlags), e.lastBuilt >= kFirstSetting + 3 ? 3 : 0);

        // The pager holds what was written before the failure, and nothing else.
        const pagersim::Memory& m = Sim().Mem();
        for (int n = 0; n < kEntries; ++n) {
            const bool w = e.written[n];
            d.Eq("pager entry " + std::to_string(n) + " text", m.entries[n].text,
                 w ? Text(EntryTable[n].text) : beforePager.entries[n].text);
            d.Eq("pager entry " + std::to_string(n) + " id", Id(m.entries[n].id),
                 Id(w ? EntryTable[n].id : beforePager.entries[n].id));
        }
        for (int k = 0; k < kRows; ++k) {
            const bool w = e.written[kFirstRow + k];
            const auto& was = beforePager.groups[k];
            const std::string r = "pager row " + std::to_string(k);
            d.Eq(r + " text", m.groups[k].text, w ? Text(GroupCallTable[k].text) : was.text);
            d.Eq(r + " key", int(m.groups[k].key), int(w ? GroupCallTable[k].key : was.key));
            d.Eq(r + " station", int(m.groups[k].station),
                 int(w ? GroupCallTable[k].station : was.station));
        }
        const bool* w = e.written + kFirstSetting;
        d.Eq("pager battery", m.battery, w[0] ? 1 : beforePager.battery);
        d.Eq("pager option byte", m.optionByte, w[1] ? 9 : beforePager.optionByte);
        d.Eq("pager remote-delete mode", m.remoteDeleteMode, w[2] ? 1 : beforePager.remoteDeleteMode);
        d.Eq("pager configuration", m.configByte, w[3] ? 3 : beforePager.configByte);
        d.Eq("pager remote-delete text", m.remoteDeleteText,
             w[4] ? std::string("FL neu") : beforePager.remoteDeleteText);
        d.Eq("pager name", m.pagerName, w[5] ? std::string("PN neu") : beforePager.pagerName);
    }

    // Runs one case from a connected pager and checks everything it left.
    void RunCase(const Case& c)
    {
        SCOPED_TRACE(Describe(c));
        Reconnect();
        if (HasFatalFailure())
            return;
        if (c.dir == Dir::ToPc)
            PrepareToPc();
        else
            PrepareToPager();
        const Expected e = Work(c);

        Sim().ClearLog();
        ClearDialogs();
        gaugeMax = 0;
        current = c;
        if (c.fault == Fault::Pull && c.at == 0)
            Sim().Unplug();
        if (c.fault == Fault::UnplugInside)
            Sim().UnplugAtCommand(c.at + 1);
        const int openedBefore = Sim().OpenCount();

        running = true;
        const auto t0 = std::chrono::steady_clock::now();
        Click(c.dir == Dir::ToPc ? frame->WxButtonPagerPc : frame->WxButtonPcPager);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        running = false;
        totalMs += ms;
        slowestMs = std::max(slowestMs, ms);
        ++cases;

        Diffs d;
        // Only the faulted transaction waits out the reply time; the run
        // comes back (a hang fails; how fast is the benchmarks' business).
        d.True("took " + std::to_string(int(ms)) + " ms", ms < e.waits * kReplyWaitMs + kHangMs);
        if (e.waits)
            d.True("did not wait for the reply", ms >= e.waits * (kReplyWaitMs - 10));

        std::vector<std::string> titles;
        for (const CaughtDialog& b : Dialogs())
            titles.push_back(b.title.utf8_str().data());
        d.Eq("boxes", ::testing::PrintToString(titles), ::testing::PrintToString(e.boxes));
        for (const CaughtDialog& b : Dialogs())
            if (b.title == kFehler)
                d.Eq("error text", FromWx(b.text), std::string("Die Daten\xfc" "bertragung ist fehlgeschlagen"));

        // The commands that reached the pager: the run's own, in order, up
        // to where it had got.
        const auto& sent = Sim().Commands();
        d.Eq("commands at the pager", int(sent.size()), e.arrived);
        for (size_t t = 0; t < sent.size() && t < size_t(kRun); ++t)
            d.True("command " + std::to_string(t) + " is " + sent[t],
                   StartsWith(sent[t], CommandStart(c.dir, int(t))));
        d.Eq("opens during the run (a reconnect)", Sim().OpenCount() - openedBefore, 0);
        d.Eq("calls on a closed device", Sim().InvalidHandleCalls(), 0);
        d.Eq("link lost", Device == nullptr, e.linkLost);
        if (e.linkLost)
            d.True("device left open", !Sim().DeviceOpen());

        d.Eq("gauge", frame->WxGaugeDaten->GetValue(), 0);
        d.True("gauge above its range", gaugeMax <= kEntries + kRows);
        d.Eq("gauge range", frame->WxGaugeDaten->GetRange(), kEntries + kRows);

        if (c.dir == Dir::ToPc)
            CheckToPc(e, d);
        else
            CheckToPager(e, d);
        EXPECT_EQ(d.count, 0) << d.out.str();
    }

    void RunAll(const std::vector<Case>& all, const char* name)
    {
        for (const Case& c : all) {
            RunCase(c);
            if (HasFatalFailure())
                return;
        }
        std::printf("[ matrix   ] %s: %d cases, %.1f s in the runs, slowest run %.0f ms\n", name,
                    cases, totalMs / 1000, slowestMs);
    }

    Case current{Dir::ToPc, Fault::None, kRun};
    bool running = false;
    int gaugeMax = 0;
    std::vector<CallEntry> beforeEntries;
    std::vector<GroupCallEntry> beforeRows;
    pagersim::Memory beforePager;
    int cases = 0;
    double totalMs = 0;
    double slowestMs = 0;
};

// The pager pulled out before each transaction of both runs, and a run
// without fault for each as the reference.
TEST_F(FaultMatrix, PulledOutBeforeEveryTransaction)
{
    std::vector<Case> all;
    for (Dir dir : {Dir::ToPc, Dir::ToPager}) {
        for (int i = 0; i < kRun; ++i)
            all.push_back({dir, Fault::Pull, i});
        all.push_back({dir, Fault::None, kRun});
    }
    RunAll(all, "pulled out before every transaction");
}

// A pager that goes while a command waits for its reply, or stops answering:
// each costs the reply time, so only a few places, one in each part of a run
// and the configuration byte that does not end "PC -> Pager".
TEST_F(FaultMatrix, LostWhileWaitingForTheReply)
{
    const std::vector<Case> all = {
        {Dir::ToPc, Fault::Silent, 0},
        {Dir::ToPc, Fault::Silent, kFirstRow + 7},
        {Dir::ToPc, Fault::Silent, kFirstSetting + 2},
        {Dir::ToPc, Fault::UnplugInside, kFirstSetting - 1},
        {Dir::ToPager, Fault::Silent, 0},
        {Dir::ToPager, Fault::Silent, kFirstRow + 7},
        {Dir::ToPager, Fault::Silent, kFirstSetting + kConfigOrder},
        {Dir::ToPager, Fault::UnplugInside, kEntries - 1},
    };
    RunAll(all, "lost while waiting for the reply");
}

// Garbled replies at the ends and the middle of every part of a run and at
// every setting.
TEST_F(FaultMatrix, GarbledReplies)
{
    const int at[] = {0,
                      kEntries / 2,
                      kEntries - 1,
                      kFirstRow,
                      kFirstRow + 7,
                      kFirstSetting - 1,
                      kFirstSetting,
                      kFirstSetting + 1,
                      kFirstSetting + 2,
                      kFirstSetting + 3,
                      kFirstSetting + 4,
                      kFirstSetting + 5};
    std::vector<Case> all;
    for (Dir dir : {Dir::ToPc, Dir::ToPager})
        for (Fault f : {Fault::Random, Fault::Filler, Fault::Colon, Fault::Etx, Fault::NoText,
                        Fault::Full})
            for (int i : at)
                all.push_back({dir, f, i});
    RunAll(all, "garbled replies");
}
