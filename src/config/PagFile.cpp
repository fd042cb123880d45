#include "config/PagFile.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "protocol/wire/Numbers.h"

namespace {
constexpr size_t kPieceLength = 511; // fgets with a buffer of 512 bytes

// A string as "%s" writes it: up to its first NUL.
std::string AsCString(const std::string& s) { return std::string(s.c_str()); }

// A text as the file holds it: up to its NUL, with every TAB, CR and LF
// turned into a blank, so that it can neither end its line nor move the
// numbers after it.
std::string FileText(std::string text)
{
    text = AsCString(text);
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// A table text, never past its 30 bytes.
std::string FileText(const char (&text)[30])
{
    return FileText(std::string(text, strnlen(text, sizeof text)));
}

void AppendU3(std::string& out, unsigned v)
{
    char buf[16]; // room for any unsigned
    std::snprintf(buf, sizeof buf, "%03u", v);
    out += buf;
}

// Keywords in the order in which they are looked for.
struct KeywordRow {
    const char* text;
    PagKeyword keyword;
};
const KeywordRow kKeywords[] = {
    {"Pagername:", PagKeyword::PagerName}, {"Fernloeschung:", PagKeyword::RemoteDeleteText},
    {"FModus:", PagKeyword::Mode},         {"Summer:", PagKeyword::Summer},
    {"Batterie:", PagKeyword::Battery},    {"LEmpfang:", PagKeyword::Charge},
    {"Konfig:", PagKeyword::Config},       {"Eintrag:", PagKeyword::Entry},
    {"Sonder:", PagKeyword::Group},
};

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

PagKeyword FindKeyword(const std::string& line)
{
    // A line that begins with a keyword is that keyword's line whatever its
    // text holds, so that a keyword inside an entry, group-call or free text
    // neither loses that line nor changes another setting.
    for (const auto& k : kKeywords)
        if (StartsWith(line, k.text))
            return k.keyword;
    for (const auto& k : kKeywords)
        if (line.find(k.text) != std::string::npos)
            return k.keyword;
    return PagKeyword::None;
}

// Text and numbers of an entry (five numbers) or group-call line (two).
void ReadSlotLine(PagLine& out, unsigned textLength, bool entry)
{
    const std::string& v = out.value;
    const size_t t = std::min(v.find('\t'), v.size());
    const size_t a = v.find(' ');
    if (a == std::string::npos || a >= t) {
        out.ignored = true;
        return;
    }
    out.text = v.substr(a + 1, t - a - 1);
    // An over-long text is cut, not dropped: dropping it would move every
    // later line one slot too early.
    if (out.text.size() > textLength)
        out.text.resize(textLength);
    const char* s = v.data();
    const size_t len = v.size();
    out.numbers[0] = ReadNumberWindow(s, len, t + 1);
    out.numbers[1] = ReadNumberWindow(s, len, t + 5);
    if (!entry)
        return;
    out.numbers[2] = ReadNumberWindow(s, len, t + 9);
    out.numbers[3] = ReadNumberWindow(s, len, t + 13);
    out.numbers[4] = WindowIsFull(s, len, t + 17) ? ReadNumberWindow(s, len, t + 17) : 0;
}
} // namespace

int PagSummerValue(uint8_t model, uint8_t vibrationFlags, bool summerBox)
{
    if (model == 0)
        return summerBox ? 2 : 0;
    return vibrationFlags;
}

int PagChargeDigit(bool chargeReception, bool stayOn)
{
    return (chargeReception ? 1 : 0) + (stayOn ? 2 : 0);
}

std::string WritePagFile(const PagSettings& s, const CallEntry* entries, uint32_t entryCount,
                         const GroupCallEntry* rows)
{
    static const char kEnd[] = "\r\n";
    std::string out;
    out.reserve(64 * (8 + entryCount + kGroupRows));
    out += "Pagername:" + FileText(s.pagerName) + kEnd;
    out += "Fernloeschung:" + FileText(s.remoteDeleteText) + kEnd;
    out += "FModus:" + std::to_string(s.modeDigit) + kEnd;
    out += "Summer:" + std::to_string(s.summer) + kEnd;
    out += std::string("Batterie:") + (s.battery ? "1" : "0") + kEnd;
    out += "LEmpfang:" + std::to_string(s.charge) + kEnd;
    out += std::string("Konfig:") + (s.groupMode ? "4" : "0") + kEnd;
    for (uint32_t n = 0; n < entryCount; ++n) {
        const CallEntry& e = entries[n];
        out += "Eintrag:";
        AppendU3(out, n);
        out += ' ';
        out += FileText(e.text);
        out += '\t';
        for (int b = 0; b < 5; ++b) {
            if (b)
                out += ' ';
            AppendU3(out, e.id[b]);
        }
        out += kEnd;
    }
    for (int k = 0; k < kGroupRows; ++k) {
        const GroupCallEntry& g = rows[k];
        out += "Sonder:";
        AppendU3(out, static_cast<unsigned>(k));
        out += ' ';
        out += FileText(g.text);
        out += '\t';
        AppendU3(out, g.key);
        out += ' ';
        AppendU3(out, g.station);
        out += ' ';
        out += kEnd;
    }
    return out;
}

std::FILE* OpenPagFile(const std::string& path)
{
    // Looked at before it is opened, so that no device is opened at all (a
    // tape rewinds on open), and again once it is open, for a file swapped
    // in between. The open does not wait for a FIFO's writer.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}

bool ReadPagPiece(std::FILE* file, std::string& line)
{
    line.clear();
    bool any = false;
    size_t count = 0; // characters taken, those after a NUL included
    bool afterNul = false;
    while (count < kPieceLength) {
        int c = std::getc(file);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file);
        }
        any = true;
        ++count;
        // A NUL ends the line as a C string; the rest of the piece is
        // consumed but not used.
        if (c == '\0')
            afterNul = true;
        if (!afterNul)
            line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return any;
}

PagLine ReadPagLine(const std::string& raw, uint8_t model, unsigned textLength)
{
    PagLine out;
    out.echo = AsCString(raw);
    const std::string& line = out.echo;
    const size_t len = line.size();
    const size_t colon = line.find(':');
    out.dp = static_cast<unsigned>(colon == std::string::npos ? len : colon);
    out.eol = static_cast<unsigned>(len);
    if (colon != std::string::npos) {
        const size_t end = (len > 0 && line[len - 1] == '\n') ? len - 1 : len;
        out.value = line.substr(colon + 1, end - colon - 1);
    }
    out.i = out.dp + 1 + static_cast<unsigned>(out.value.size());
    out.keyword = FindKeyword(line);

    const bool has = !out.value.empty();
    const unsigned char first = has ? static_cast<unsigned char>(out.value[0]) : 0;
    switch (out.keyword) {
    case PagKeyword::Mode:
        out.mode = (has && first >= '0' && first <= '9') ? first - '0' : 0;
        break;
    case PagKeyword::Summer:
        out.vibration =
            static_cast<uint8_t>(ParseDecimal(out.value.data(), out.value.size()) & 0x0F);
        out.check = has && first == '2';
        break;
    case PagKeyword::Battery:
        out.check = has && first == '1';
        break;
    case PagKeyword::Charge:
        if (model == 0)
            out.charge = -1;
        else if (has && first >= '1' && first <= '3')
            out.charge = first - '0';
        else
            out.charge = 0;
        break;
    case PagKeyword::Config:
        out.check = has && first >= '4' && first <= 0x7F;
        break;
    case PagKeyword::Entry:
        ReadSlotLine(out, std::min<unsigned>(textLength, kMaxStoredText), true);
        break;
    case PagKeyword::Group:
        ReadSlotLine(out, std::min<unsigned>(textLength, kMaxStoredText), false);
        break;
    default:
        break;
    }
    return out;
}

std::string PagTraceLine(const PagLine& line)
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "--- dp:%u eol:%u i:%u ---\r", line.dp, line.eol, line.i);
    return buf;
}
