// The simulated pager: its memory, its knobs and its command handling.
#include "PagerSim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SimText.h"

namespace pagersim {

namespace {

constexpr size_t kMaxReply = 63;     // reply text plus its NUL fit the 64-byte report
// Longest text a Setze: or Se-Kueche: command stores; a longer text is cut to its first 29 bytes
// before it reaches the memory.
constexpr size_t kMaxRecordText = 29;
// STX and ETX frame the record text in Setze commands and end it in record replies, so the text
// itself may contain blanks.
constexpr char STX = '\x02';
constexpr char ETX = '\x03';

bool StartsWith(const std::string& s, const char* prefix)
{
    // A subject shorter than the prefix compares unequal instead of failing, so "Les" against
    // "Lese:" simply gives false.
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// The pager's own parsing of numbers it is sent: decimal digits only,
// at least one, value at most `max`.
bool ParseUnsigned(const std::string& s, unsigned max, unsigned& value)
{
    // More than five characters is refused before any arithmetic, so the value stays below 100000
    // and cannot wrap; leading zeros are accepted, so "007" reads as 7.
    if (s.empty() || s.size() > 5)
        return false;
    unsigned v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + unsigned(c - '0');
    }
    // A value that is too large fails without touching value, so the caller's variable keeps what
    // it had.
    if (v > max)
        return false;
    value = v;
    return true;
}

// "%03u" of a byte.
std::string Three(unsigned v)
{
    char buf[8];
    // Only the low byte is printed, so values above 255 wrap: 300 gives "044" and 7 gives "007".
    std::snprintf(buf, sizeof buf, "%03u", v & 0xFFu);
    return buf;
}

std::string Cut(std::string s, size_t max)
{
    // Cut works on its own copy, so the argument never changes; a max at or above the length
    // returns the text whole.
    if (s.size() > max)
        s.resize(max);
    return s;
}

// Record reply: "Pos:<n>Text:<text>ETX <n1> <n2> ... Ende". With a 26-
// character text and a two-digit position this is exactly 63 characters;
// a longer text (only possible by setting the memory directly) is cut so
// that the reply keeps its fixed tail.
std::string RecordReply(unsigned pos, const std::string& text, const std::vector<unsigned>& numbers)
{
    std::string tail(1, ETX);
    for (unsigned n : numbers)
        tail += " " + Three(n);
    tail += " Ende";
    std::string head = "Pos:" + std::to_string(pos) + "Text:";
    // Worked numbers: at position 12 the head "Pos:12Text:" is 11 characters and an entry's tail
    // (ETX, five blank-led three-digit numbers, " Ende") is 26, leaving 26 for the text, so a
    // 29-byte stored text goes out as its first 26. A group row's tail is 14 characters, leaving
    // 38.
    const size_t room = kMaxReply - head.size() - tail.size();
    return head + Cut(text, room) + tail;
}

// "<keyword>: <text>CR", the text cut so that the CR still fits.
std::string TextReply(const char* keyword, const std::string& text)
{
    std::string head = std::string(keyword) + ": ";
    // The room is 63 less the head and the CR: "Adresstext: " is 12 characters, so a pager name is
    // cut to 50 bytes.
    return head + Cut(text, kMaxReply - head.size() - 1) + "\r";
}

std::string Accepted(const std::string& keyword) { return "Setze " + keyword + " uebernommen"; }

const char* const kUnknown = "Fehler: unbekannter Befehl";
const char* const kBadValue = "Fehler: Wert ungueltig";
const char* const kBadPos = "Fehler: Position ungueltig";
const char* const kBadFormat = "Fehler: Format ungueltig";

int EntryCountOf(const std::string& version)
{
    // The markers are matched anywhere in the version text, so "Rufboje RB-L6 V1.0" gives 64
    // entries.
    for (const char* m : {"RB-K7", "RB-L6", "RB-L7"})
        if (version.find(m) != std::string::npos)
            return 64;
    return 32;
}

} // namespace

Pager& Sim()
{
    // A function-local static: built with a default Memory on the first call and shared by every
    // later caller in the process.
    static Pager p;
    return p;
}

void Pager::Reset(const std::string& version)
{
    // A fresh Memory restores every default field before the version and the entry count derived
    // from it are applied; generation_ and openHandles_ are not touched here.
    mem_ = Memory();
    mem_.version = version;
    mem_.entryCount = EntryCountOf(version);
    plugged_ = true;
    input_.clear();
    latencyMs_ = 1;
    replyAfterReads_ = 0;
    commandCount_ = 0;
    // Zero means answering and no planned unplug; the counts start again because commandCount_ is
    // back at 0.
    stopFrom_ = unplugAt_ = 0;
    garbleSet_ = false;
    garble_.clear();
    override_ = nullptr;
    log_.clear();
    openCount_ = 0;
    invalidHandleCalls_ = 0;
    std::memset(lastOutput_, 0, sizeof lastOutput_);
}

// ---- knobs ----

void Pager::SetLatencyMs(int ms) { latencyMs_ = std::max(0, ms); }
void Pager::SetReplyAfterReads(int reads) { replyAfterReads_ = std::max(0, reads); }

void Pager::Unplug()
{
    // A second Unplug() does nothing, so generation_ grows once per change from plugged to
    // unplugged; queued reports are dropped and Plug() does not bring them back.
    if (!plugged_)
        return;
    plugged_ = false;
    ++generation_;
    input_.clear();
}

void Pager::Plug() { plugged_ = true; }
bool Pager::Plugged() const { return plugged_; }

// Stored as an absolute command number rather than a distance: after 4 commands, StopAnswering(2)
// stores 6. A fromNth below 1 counts as 1, and UnplugAtCommand counts the same way.
void Pager::StopAnswering(int fromNth) { stopFrom_ = commandCount_ + std::max(1, fromNth); }
void Pager::ResumeAnswering() { stopFrom_ = 0; }
void Pager::UnplugAtCommand(int nth) { unplugAt_ = commandCount_ + std::max(1, nth); }

void Pager::GarbleNext(const std::string& raw)
{
    garbleSet_ = true;
    garble_ = raw;
}

void Pager::QueueStale(int n)
{
    // Messages are numbered from 1, as "Alte Meldung 1", "Alte Meldung 2" and so on; an n of 0 or
    // less queues nothing. Being unasked, they are readable at once.
    for (int i = 1; i <= n; ++i)
        Queue("Alte Meldung " + std::to_string(i), false);
}

void Pager::PushReport(const std::string& raw) { Queue(raw, false); }

void Pager::PressButton(const uint8_t id[5])
{
    // No report in bootloader or outside learn mode; otherwise the five bytes follow as
    // three-digit numbers, e.g. "Ruf empfangen, Adresse: 001 002 003 004 005".
    if (!mem_.learnMode || mem_.inBootloader)
        return;
    std::string r = "Ruf empfangen, Adresse:";
    for (int i = 0; i < 5; ++i)
        r += " " + Three(id[i]);
    Queue(r, false);
}

void Pager::SetReplyOverride(ReplyOverride fn) { override_ = std::move(fn); }

const std::vector<std::string>& Pager::Commands() const { return log_; }
void Pager::ClearLog() { log_.clear(); }
int Pager::OpenCount() const { return openCount_; }
const unsigned char* Pager::LastOutputReport() const { return lastOutput_; }
bool Pager::DeviceOpen() const { return openHandles_ > 0; }
int Pager::InvalidHandleCalls() const { return invalidHandleCalls_; }

// A report the pager sends: unasked ones are readable at once, replies after
// the latency or on the chosen read. Nothing is sent while unplugged.
void Pager::Queue(const std::string& raw, bool asReply)
{
    // Checked first, so a report offered while unplugged is lost rather than held for a later
    // Plug().
    if (!plugged_)
        return;
    Report r;
    // At most 64 bytes are copied and the rest of data stays zero, so a shorter text ends in a NUL
    // while a 64-byte one has none.
    std::memcpy(r.data, raw.data(), std::min(raw.size(), sizeof r.data));
    r.readyAt = std::chrono::steady_clock::now();
    // A reply waits either for a read count or for the latency, never both: with replyAfterReads_
    // set, readyAt stays at now and readsNeeded decides.
    if (asReply) {
        if (replyAfterReads_ > 0)
            r.readsNeeded = replyAfterReads_;
        else
            r.readyAt += std::chrono::milliseconds(latencyMs_);
    }
    input_.push_back(r);
}

// ---- commands ----

std::string Pager::Answer(const std::string& command)
{
    // In bootloader mode every command, even a malformed one, gets the empty reply, which means no
    // reply; the control line "restart", Reset() or a Load() line "bootloader 0" leave this mode.
    if (mem_.inBootloader)
        return "";
    // Every command starts with '>' and body is the rest, e.g. ">Lese:5" gives "Lese:5".
    if (command.empty() || command[0] != '>')
        return kUnknown;
    const std::string body = command.substr(1);

    if (body == "@")
        return Cut(mem_.version, kMaxReply);

    if (body == "Bootloader") {
        // From here on the pager is silent, through the bootloader check at the top.
        mem_.inBootloader = true;
        return "Bootloader gestartet";
    }

    if (StartsWith(body, "Lese:") || StartsWith(body, "Le-Kueche:")) {
        // The third character tells the two forms apart: 's' in "Lese:", '-' in "Le-Kueche:"; it
        // also picks the 10- or 5-character prefix to skip.
        const bool group = body[2] == '-';
        unsigned n;
        // Syntax and range are checked separately: "Lese:1000" gives kBadFormat because
        // ParseUnsigned caps at 999, while "Lese:40" on a 32-entry pager gives kBadPos.
        if (!ParseUnsigned(body.substr(group ? 10 : 5), 999, n))
            return kBadFormat;
        if (n >= unsigned(group ? 16 : mem_.entryCount))
            return kBadPos;
        if (group) {
            const GroupRow& g = mem_.groups[n];
            return RecordReply(n, g.text, {g.station, g.key}); // station before key
        }
        const Entry& e = mem_.entries[n];
        return RecordReply(n, e.text, {e.id[0], e.id[1], e.id[2], e.id[3], e.id[4]});
    }

    if (StartsWith(body, "Setze:") || StartsWith(body, "Se-Kueche:")) {
        // "<n> STX text ETX <n1> ... Ende": five numbers for an entry, station
        // and key for a group-call row.
        const bool group = body[2] == '-';
        // Same third-character test as for reading; a command that is only the prefix leaves rest
        // empty and fails the blank search below.
        const std::string rest = body.substr(group ? 10 : 6);
        const size_t blank = rest.find(' ');
        unsigned n;
        if (blank == std::string::npos || !ParseUnsigned(rest.substr(0, blank), 999, n))
            return kBadFormat;
        // Exactly one blank must separate the position from STX: for "3", blank, STX, "Anna", ETX,
        // " 1 2 3 4 5 Ende" the checks pass, while a second blank stands where STX is expected and
        // gives kBadFormat.
        if (blank + 1 >= rest.size() || rest[blank + 1] != STX)
            return kBadFormat;
        const size_t etx = rest.find(ETX, blank + 2);
        if (etx == std::string::npos)
            return kBadFormat;
        // The text is everything between STX and the first ETX after it, blanks included, and it
        // may be empty.
        const std::string text = rest.substr(blank + 2, etx - blank - 2);
        const std::vector<std::string> words = SplitBlanks(rest.substr(etx + 1));
        const size_t count = group ? 2 : 5;
        // After ETX exactly count numbers and a final "Ende" must follow; for an entry that is six
        // words, e.g. "1 2 3 4 5 Ende".
        if (words.size() != count + 1 || words.back() != "Ende")
            return kBadFormat;
        unsigned v[5] = {};
        // Checks run in a fixed order: a bad frame gives kBadFormat, then a number above 255 gives
        // kBadValue, and only then can the position give kBadPos; memory changes only after all
        // three pass.
        for (size_t i = 0; i < count; ++i)
            if (!ParseUnsigned(words[i], 255, v[i]))
                return kBadValue;
        if (n >= unsigned(group ? 16 : mem_.entryCount))
            return kBadPos;
        if (group) {
            mem_.groups[n].text = Cut(text, kMaxRecordText);
            mem_.groups[n].station = uint8_t(v[0]);
            mem_.groups[n].key = uint8_t(v[1]);
        } else {
            mem_.entries[n].text = Cut(text, kMaxRecordText);
            for (int i = 0; i < 5; ++i)
                mem_.entries[n].id[i] = uint8_t(v[i]);
        }
        return "Pos:" + std::to_string(n) + " uebernommen";
    }

    // Numeric keys reply "<key>:<value>", e.g. "Modus_Fernloeschung:3"; E_Vibration is always
    // three digits, as in "E_Vibration:007"; the two text keys end in a CR through TextReply.
    if (StartsWith(body, "List ")) {
        const std::string key = body.substr(5);
        if (key == "Modus_Fernloeschung")
            return key + ":" + std::to_string(mem_.remoteDeleteMode);
        if (key == "Text_Fernloeschung")
            return TextReply("Text_Fernloeschung", mem_.remoteDeleteText);
        if (key == "Adresstext")
            return TextReply("Adresstext", mem_.pagerName);
        if (key == "Debug")
            return key + ":" + std::to_string(mem_.battery);
        if (key == "E_Vibration")
            return key + ":" + Three(unsigned(mem_.optionByte));
        if (key == "Konfiguration")
            return key + ":" + std::to_string(mem_.configByte);
        if (key == "GRTS")
            return key + ":" + std::to_string(mem_.grts);
        // Keys are matched whole and case-sensitively; any other key gives kUnknown.
        return kUnknown;
    }

    // The whole body must match; with default memory and a repeater present the reply is
    // "Repeaterstatus: 01 07:45 aktuell", where "0%c" gives 01 or 00.
    if (body == "Lese Repeaterstatus") {
        if (!mem_.repeaterPresent)
            return "Repeaterstatus: kein Repeater";
        // Taking each field % 100 keeps it to two digits, so the text stays inside the 64-byte
        // buffer.
        char buf[64];
        std::snprintf(buf, sizeof buf, "Repeaterstatus: 0%c %02d:%02d %s",
                      mem_.repeaterCurrent ? '1' : '0', mem_.repeaterHour % 100,
                      mem_.repeaterMinute % 100,
                      mem_.repeaterCurrent ? "aktuell" : "nicht aktuell");
        return buf;
    }

    // The key runs from after "Setze " to the first colon and the value is the rest: ">Setze
    // Debug:1" gives key "Debug" and value "1".
    if (StartsWith(body, "Setze ")) {
        const size_t colon = body.find(':');
        if (colon == std::string::npos)
            return kUnknown;
        // A blank before the colon stays part of the key, so "Setze Debug :1" matches no key and
        // gets kUnknown.
        const std::string key = body.substr(6, colon - 6);
        const std::string value = body.substr(colon + 1);
        unsigned v;
        if (key == "Text_Fernloeschung" || key == "Adresstext") {
            (key == "Adresstext" ? mem_.pagerName : mem_.remoteDeleteText) = value;
            return Accepted(key);
        }
        if (key == "Modus_Fernloeschung") {
            if (!ParseUnsigned(value, 7, v))
                return kBadValue;
            mem_.remoteDeleteMode = int(v);
            return Accepted(key);
        }
        if (key == "Debug" || key == "GRTS") {
            if (!ParseUnsigned(value, 1, v))
                return kBadValue;
            (key == "Debug" ? mem_.battery : mem_.grts) = int(v);
            return Accepted(key);
        }
        if (key == "E_Vibration" || key == "Konfiguration") {
            if (!ParseUnsigned(value, 255, v))
                return kBadValue;
            (key == "E_Vibration" ? mem_.optionByte : mem_.configByte) = int(v);
            return Accepted(key);
        }
        if (key == "Lernmodus") {
            if (!ParseUnsigned(value, 1, v))
                return kBadValue;
            // Only 0 or 1 is accepted; the reply spells the key with " : " and echoes the value,
            // unlike Accepted().
            mem_.learnMode = v == 1;
            return "Setze Lernmodus : " + std::to_string(v) + " uebernommen";
        }
        if (key == "Repeatertest") {
            // The value is checked before the repeater, so a bad value gives kBadValue even
            // without one; an accepted test changes nothing in memory.
            if (!ParseUnsigned(value, 1, v))
                return kBadValue;
            if (!mem_.repeaterPresent)
                return "Repeatertest: kein Repeater";
            return Accepted(key);
        }
        if (key == "Repeateruhrzeit") {
            // "HH.MM;SS MM/DD/YY"
            unsigned h, m, s, mo, d, y;
            // Example: "07.45;00 01/31/27" is 17 characters with separators at indexes 2, 5, 8, 11
            // and 14; a month or day of 0 is refused.
            if (value.size() != 17 || value[2] != '.' || value[5] != ';' || value[8] != ' '
                || value[11] != '/' || value[14] != '/'
                || !ParseUnsigned(value.substr(0, 2), 23, h)
                || !ParseUnsigned(value.substr(3, 2), 59, m)
                || !ParseUnsigned(value.substr(6, 2), 59, s)
                || !ParseUnsigned(value.substr(9, 2), 12, mo) || mo == 0
                || !ParseUnsigned(value.substr(12, 2), 31, d) || d == 0
                || !ParseUnsigned(value.substr(15, 2), 99, y))
                return kBadValue;
            // As with Repeatertest, format errors win over a missing repeater, and nothing is
            // stored without one.
            if (!mem_.repeaterPresent)
                return "Repeateruhrzeit: kein Repeater";
            mem_.repeaterHour = int(h);
            mem_.repeaterMinute = int(m);
            mem_.repeaterSecond = int(s);
            // The date is kept from index 9 on, in the sent MM/DD/YY form, e.g. "01/31/27".
            mem_.repeaterDate = value.substr(9);
            return Accepted(key);
        }
        return kUnknown;
    }

    return kUnknown;
}

// ---- dump, load, control ----

std::string Pager::Dump() const
{
    std::string out;
    auto line = [&](const std::string& s) { out += s + "\n"; };
    line("version " + Quote(mem_.version));
    line("entryCount " + std::to_string(mem_.entryCount));
    // Only the pager's own entries are written: a 32-entry pager dumps 0 to 31 and leaves the
    // other 32 slots out, while all 16 group rows follow.
    for (int i = 0; i < mem_.entryCount && i < 64; ++i) {
        const Entry& e = mem_.entries[i];
        // Fields go out in the order Load() reads them: index, "id", five three-digit numbers,
        // "text", and the text quoted so blanks and bytes outside printable ASCII survive.
        line("entry " + std::to_string(i) + " id " + Three(e.id[0]) + " " + Three(e.id[1]) + " "
             + Three(e.id[2]) + " " + Three(e.id[3]) + " " + Three(e.id[4]) + " text "
             + Quote(e.text));
    }
    for (int i = 0; i < 16; ++i) {
        const GroupRow& g = mem_.groups[i];
        // Here key comes before station, the order Load() reads back.
        line("group " + std::to_string(i) + " key " + std::to_string(g.key) + " station "
             + std::to_string(g.station) + " text " + Quote(g.text));
    }
    line("remoteDeleteMode " + std::to_string(mem_.remoteDeleteMode));
    line("remoteDeleteText " + Quote(mem_.remoteDeleteText));
    line("pagerName " + Quote(mem_.pagerName));
    line("battery " + std::to_string(mem_.battery));
    line("optionByte " + std::to_string(mem_.optionByte));
    line("configByte " + std::to_string(mem_.configByte));
    line("grts " + std::to_string(mem_.grts));
    line("learnMode " + std::to_string(mem_.learnMode ? 1 : 0));
    // Each clock field is taken % 100, so the line keeps the hh:mm:ss shape that Load() scans.
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", mem_.repeaterHour % 100,
                  mem_.repeaterMinute % 100, mem_.repeaterSecond % 100);
    line("repeater present " + std::to_string(mem_.repeaterPresent ? 1 : 0) + " current "
         + std::to_string(mem_.repeaterCurrent ? 1 : 0) + " clock " + clock + " date "
         + Quote(mem_.repeaterDate));
    line("bootloader " + std::to_string(mem_.inBootloader ? 1 : 0));
    return out;
}

std::string Pager::StateText() const
{
    // The plugged line comes after the dump so that Load() can restore the link state too.
    return Dump() + "plugged " + std::to_string(plugged_ ? 1 : 0) + "\n";
}

namespace {

// Reads "<word> <int>" pairs and quoted texts of one dump line in order.
struct LineReader {
    // A reference to the line being parsed, so a LineReader must not outlive that string.
    const std::string& s;
    size_t pos = 0;
    // Skips blanks, then takes up to the next blank; returns false when only blanks remain, and
    // pos stays at the end so later reads fail too.
    bool Word(std::string& w)
    {
        while (pos < s.size() && s[pos] == ' ')
            ++pos;
        const size_t start = pos;
        while (pos < s.size() && s[pos] != ' ')
            ++pos;
        w = s.substr(start, pos - start);
        return !w.empty();
    }
    bool Expect(const char* w)
    {
        std::string got;
        return Word(got) && got == w;
    }
    bool Int(long min, long max, long& v)
    {
        std::string w;
        if (!Word(w))
            return false;
        char* end = nullptr;
        v = std::strtol(w.c_str(), &end, 10);
        // strtol must consume the whole word and the value must lie in [min, max]: "12x" fails the
        // first test, and "-1" fails the second when min is 0.
        return *end == 0 && v >= min && v <= max;
    }
    bool Text(std::string& t)
    {
        while (pos < s.size() && s[pos] == ' ')
            ++pos;
        // The quoted text must start right after the blanks; on success Unquote moves pos past the
        // closing quote.
        return Unquote(s, pos, t);
    }
};

} // namespace

// Lines are applied on top of the current memory without a reset, so a text holding only
// "learnMode 1" changes just that field.
bool Pager::Load(const std::string& text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Lines end at '\n'; a last line without one is still read, and a start past the end ends
        // the loop.
        start = end + 1;
        LineReader r{line};
        std::string key;
        // Empty and blank lines, and lines whose first word starts with '#', are skipped.
        if (!r.Word(key) || key[0] == '#')
            continue;
        long v = 0, a = 0, b = 0;
        bool ok = true;
        if (key == "version") {
            // Unlike Reset(), a version line here leaves entryCount alone; that comes only from
            // its own line.
            ok = r.Text(mem_.version);
        } else if (key == "entryCount") {
            // Only 32 or 64 pass: "48" is inside the range but fails the equality test.
            ok = r.Int(32, 64, v) && (v == 32 || v == 64);
            if (ok)
                mem_.entryCount = int(v);
        } else if (key == "entry") {
            long id[5];
            std::string t;
            // The slot index may go up to 63 whatever entryCount is, so a 32-entry state can still
            // carry entries 32 to 63.
            ok = r.Int(0, 63, v) && r.Expect("id");
            for (int i = 0; ok && i < 5; ++i)
                ok = r.Int(0, 255, id[i]);
            ok = ok && r.Expect("text") && r.Text(t);
            // The slot is written only after every field has parsed, so a bad line leaves it as it
            // was.
            if (ok) {
                mem_.entries[v].text = t;
                for (int i = 0; i < 5; ++i)
                    mem_.entries[v].id[i] = uint8_t(id[i]);
            }
        } else if (key == "group") {
            std::string t;
            ok = r.Int(0, 15, v) && r.Expect("key") && r.Int(0, 255, a) && r.Expect("station")
                 && r.Int(0, 255, b) && r.Expect("text") && r.Text(t);
            if (ok) {
                mem_.groups[v].key = uint8_t(a);
                mem_.groups[v].station = uint8_t(b);
                mem_.groups[v].text = t;
            }
        } else if (key == "remoteDeleteText") {
            ok = r.Text(mem_.remoteDeleteText);
        } else if (key == "pagerName") {
            ok = r.Text(mem_.pagerName);
        } else if (key == "repeater") {
            std::string clock, date;
            ok = r.Expect("present") && r.Int(0, 1, a) && r.Expect("current") && r.Int(0, 1, b)
                 && r.Expect("clock") && r.Word(clock) && r.Expect("date") && r.Text(date);
            int h, m, s;
            char tail;
            // A count of exactly 3 means nothing follows the seconds: "07:45:00x" also fills tail
            // and gives 4.
            ok = ok && std::sscanf(clock.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) == 3;
            if (ok) {
                mem_.repeaterPresent = a == 1;
                mem_.repeaterCurrent = b == 1;
                mem_.repeaterHour = h;
                mem_.repeaterMinute = m;
                mem_.repeaterSecond = s;
                mem_.repeaterDate = date;
            }
        } else {
            // Plain numbers; a key not known here is skipped.
            struct Num { const char* name; long max; };
            // Names and highest allowed value of the single-number keys; each minimum is 0.
            static const Num nums[] = {
                {"remoteDeleteMode", 7}, {"battery", 1}, {"optionByte", 255}, {"configByte", 255},
                {"grts", 1}, {"learnMode", 1}, {"bootloader", 1}, {"plugged", 1},
            };
            const Num* n = nullptr;
            for (const Num& x : nums)
                if (key == x.name)
                    n = &x;
            // An unknown key skips its line instead of failing the load.
            if (!n)
                continue;
            ok = r.Int(0, n->max, v);
            if (ok) {
                if (key == "remoteDeleteMode") mem_.remoteDeleteMode = int(v);
                else if (key == "battery") mem_.battery = int(v);
                else if (key == "optionByte") mem_.optionByte = int(v);
                else if (key == "configByte") mem_.configByte = int(v);
                else if (key == "grts") mem_.grts = int(v);
                else if (key == "learnMode") mem_.learnMode = v != 0;
                else if (key == "bootloader") mem_.inBootloader = v != 0;
                else if (v) Plug();
                else Unplug();
            }
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Pager::Control(const std::string& rawLine)
{
    std::string line = rawLine;
    // Trailing CR and blanks are removed, so a CRLF control line parses like a plain one.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    LineReader r{line};
    std::string cmd;
    if (!r.Word(cmd))
        return true; // an empty line
    // The text after the command word and one blank, with \xNN escapes.
    const std::string text = r.pos < line.size() ? Unescape(line.substr(r.pos + 1)) : "";
    long v = 0;
    std::string word;
    if (cmd == "unplug") {
        Unplug();
    } else if (cmd == "plug") {
        Plug();
    } else if (cmd == "press") {
        uint8_t id[5];
        for (int i = 0; i < 5; ++i) {
            if (!r.Int(0, 255, v))
                return false;
            id[i] = uint8_t(v);
        }
        PressButton(id);
    } else if (cmd == "stop") {
        // The count is optional and must be at least 1; without it, 1 is used.
        if (r.Word(word)) {
            char* end = nullptr;
            v = std::strtol(word.c_str(), &end, 10);
            if (*end || v < 1)
                return false;
        } else {
            v = 1;
        }
        StopAnswering(int(v));
    } else if (cmd == "resume") {
        ResumeAnswering();
    } else if (cmd == "unplug-at") {
        if (!r.Int(1, 1000000, v))
            return false;
        UnplugAtCommand(int(v));
    } else if (cmd == "repeater") {
        if (!r.Word(word))
            return false;
        if (word == "on") {
            // "on" sets both flags, "off" clears only presence and leaves repeaterCurrent as it
            // was, and "stale" means present but not current.
            mem_.repeaterPresent = mem_.repeaterCurrent = true;
        } else if (word == "off") {
            mem_.repeaterPresent = false;
        } else if (word == "stale") {
            mem_.repeaterPresent = true;
            mem_.repeaterCurrent = false;
        } else {
            return false;
        }
    } else if (cmd == "learn") {
        if (!r.Word(word) || (word != "on" && word != "off"))
            return false;
        mem_.learnMode = word == "on";
    } else if (cmd == "latency") {
        if (!r.Int(0, 60000, v))
            return false;
        SetLatencyMs(int(v));
    } else if (cmd == "reads") {
        if (!r.Int(0, 100000, v))
            return false;
        SetReplyAfterReads(int(v));
    } else if (cmd == "garble") {
        GarbleNext(text);
    } else if (cmd == "push") {
        PushReport(text);
    } else if (cmd == "stale") {
        if (!r.Int(1, 64, v))
            return false;
        QueueStale(int(v));
    } else if (cmd == "restart") {
        // Leaves bootloader mode without touching memory, so Answer() replies again.
        mem_.inBootloader = false;
    } else if (cmd == "reset") {
        // Reset() plugs the pager in, so one that was unplugged is unplugged again, which also
        // raises generation_; with no text the current version is kept, while text such as "reset
        // Rufboje RB-L6 V1.0" sets it and so the entry count.
        const bool wasPlugged = plugged_;
        Reset(text.empty() ? mem_.version : text);
        if (!wasPlugged)
            Unplug();
    } else {
        return false;
    }
    return true;
}

} // namespace pagersim
