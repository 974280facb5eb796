// SPDX-License-Identifier: MIT
#include "platform/automation/Script.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <cstdint>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/automation/SceneDriver.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"

namespace orv {
namespace {

// Checks and runs a text script that drives a scene, one command per line. Run first sends the
// whole text through Tokenize and Validate, then looks at where the screenshots would land, and
// only then splits the lines again and hands them to RunLine, so a malformed line stops the script
// before the driver has acted. Validate and RunLine share converters such as Real and Whole, which
// keeps both passes agreeing on what a word means. Complaints about a line travel as BadLine and
// come out with the line number.
struct BadLine : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Plain decimal notation only: [-]digits[.digits][e[-]digits]. No nan, inf, hex or
// leading '+'; each kind of number is range-checked before it is converted.
bool IsDecimal(const std::string& s) {
    // i is the read position that the digits helper moves on; each part of the number is eaten in
    // turn, and the text passes only if nothing is left over. "1.5x" stops at i = 3 with n = 4 and
    // is refused.
    size_t i = 0, n = s.size();
    auto digits = [&] {
        size_t start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        return i > start;
    };
    if (i < n && s[i] == '-') ++i;
    bool whole = digits();
    bool fraction = false;
    if (i < n && s[i] == '.') { ++i; fraction = digits(); }
    // One side of the point may be bare: "5." and ".5" pass, while ".", "-" and the empty text
    // have no digit at all and fail.
    if (!whole && !fraction) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

// IsDecimal settles the notation, from_chars the value; both bounds are inclusive. A well-written
// number too big for a double, such as 1e999, sets ec and ends in the same message as a misspelt
// one.
double Real(const std::string& s, double lo, double hi, const char* what) {
    double v = 0;
    if (IsDecimal(s)) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) && v >= lo && v <= hi) return v;
    }
    std::ostringstream range;
    range << lo << " to " << hi;
    throw BadLine(std::string(what) + " must be a number from " + range.str() + ", not " + s);
}

// A coordinate or a wheel step, in canvas units.
float Number(const std::string& s) { return static_cast<float>(Real(s, -100000, 100000, "a position")); }

// from_chars skips no blanks and takes no leading '+', and it stops at the first character that
// does not fit, so the end test is what refuses "12abc" or "1.5". A value too large for 64 bits
// sets ec.
int64_t Whole(const std::string& s, int64_t lo, int64_t hi, const char* what) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
        throw BadLine(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + ", not " + s);
    return v;
}

// Kept apart from Whole because the upper half of the range does not fit an int64_t. With an
// unsigned target from_chars accepts no minus sign, so "-1" is refused and does not wrap round.
uint64_t Seed(const std::string& s) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw BadLine("a seed must be a whole number from 0 to 18446744073709551615, not " + s);
    return v;
}

double Seconds(const std::string& s) { return Real(s, 0, SceneDriver::kMaxWaitSeconds, "a wait in seconds"); }
int FrameCount(const std::string& s) { return static_cast<int>(Whole(s, 0, SceneDriver::kMaxFrames, "a frame count")); }
int Count(const std::string& s) { return static_cast<int>(Whole(s, 0, 1000000, "a count")); }
int MusicIndex(const std::string& s) { return static_cast<int>(Whole(s, -1, 1000, "a music number")); }

bool YesNo(const std::string& s) {
    if (s == "yes") return true;
    if (s == "no") return false;
    throw BadLine("expected yes or no, got " + s);
}

// n counts the command word too: tap asks for 3 and the message says 2 arguments. w must hold at
// least one word, because the message reads w[0].
void Need(const std::vector<std::string>& w, size_t n) {
    if (w.size() != n) throw BadLine("'" + w[0] + "' takes " + std::to_string(n - 1) + " argument(s)");
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s.empty() ? "none" : s;
}

std::string Quote(const std::string& s) {
    std::string o = "\"";
    for (char c : s) {
        if (c == '\r') o += "\\r";
        else if (c == '\n') o += "\\n";
        else if (c == '"') o += "\\\"";
        else if (c == '\\') o += "\\\\";
        else o += c;
    }
    return o + "\"";
}

struct AddedCommand {
    int words = 0;
    ScriptRunner::Command run;
};
// A static inside the function is built on the first call, so AddCommand works even from the
// initializer of a global in another source file.
std::map<std::string, AddedCommand>& AddedCommands() {
    static std::map<std::string, AddedCommand> commands;
    return commands;
}

// Text of several lines for the terminal: each line printable, the line breaks kept.
std::string Printable(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out += Log::Printable(std::string_view(text).substr(start, nl - start)) + "\n";
    return out + Log::Printable(std::string_view(text).substr(start));
}

// A screenshot's name below the output folder: relative, every part a plain name.
void CheckOutputName(const std::string& name) {
    if (name.empty()) throw BadLine("screenshot needs a file name");
    // A std::string can carry a NUL but the system calls stop at it, so the name checked and the
    // name opened would differ.
    if (name.find('\0') != std::string::npos) throw BadLine("a file name cannot hold a NUL character");
    if (name.front() == '/') throw BadLine("screenshot takes a name below the output folder, not the path " + name);
    std::size_t start = 0;
    for (;;) {
        // Takes the name apart at each slash: "shots/a.png" gives "shots" and "a.png". A doubled
        // or trailing slash gives an empty part, which is refused like "..".
        const std::size_t end = name.find('/', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            throw BadLine("screenshot takes a name below the output folder, without \"\", \".\" or \"..\" parts: " + name);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// A file of the data folder, by its own name.
void CheckDataName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw BadLine("expect file takes the name of a file in the data folder, not " + name);
}

// The shape of every command: checked before anything runs.
void Validate(const std::vector<std::string>& w) {
    // w must not be empty. The converters are called for their exceptions alone and their results
    // dropped; RunLine converts the words again. The number of words is tested before w[1] or a
    // later word is read.
    const std::string& c = w[0];
    // For an added command only the number of words is checked here; what they mean is left to its
    // own function, which can fail the line by throwing while the script runs.
    if (auto it = AddedCommands().find(c); it != AddedCommands().end()) {
        Need(w, static_cast<size_t>(it->second.words) + 1);
        return;
    }
    if (c == "scene" || c == "click" || c == "lang" || c == "print" || c == "describe" || c == "screenshot" || c == "key") Need(w, 2);
    else if (c == "tap" || c == "down" || c == "move" || c == "up") { Need(w, 3); Number(w[1]); Number(w[2]); }
    else if (c == "wheel") { Need(w, 2); Number(w[1]); }
    else if (c == "wait") { Need(w, 2); Seconds(w[1]); }
    else if (c == "frames") { Need(w, 2); FrameCount(w[1]); }
    else if (c == "seed") { Need(w, 2); Seed(w[1]); }
    else if (c == "date") Need(w, 2);
    else if (c == "ads") {
        Need(w, 2);
        if (w[1] != "instant" && w[1] != "slow" && w[1] != "empty" && w[1] != "failing") throw BadLine("ads takes instant, slow, empty or failing");
    } else if (c == "dump" || c == "close") Need(w, 1);
    else if (c == "expect") {
        if (w.size() < 2) throw BadLine("expect what?");
        const std::string& k = w[1];
        if (k == "text") Need(w, 4);
        else if (k == "visible" || k == "interactable") { Need(w, 4); YesNo(w[3]); }
        else if (k == "sounds") { if (w.size() < 3) throw BadLine("expect sounds needs names or none"); }
        else if (k == "music") { Need(w, 3); MusicIndex(w[2]); }
        else if (k == "adverts") { Need(w, 3); Count(w[2]); }
        else if (k == "scene") Need(w, 3);
        else if (k == "quit") { Need(w, 3); YesNo(w[2]); }
        else if (k == "focused") { Need(w, 4); YesNo(w[3]); }
        else if (k == "file") {
            Need(w, 4);
            if (w[3] != "exists" && w[3] != "missing") throw BadLine("expect file NAME exists|missing");
            CheckDataName(w[2]);
        }
        else throw BadLine("unknown expectation '" + k + "'");
    } else throw BadLine("unknown command '" + c + "'");
    if (c == "screenshot") CheckOutputName(w[1]);
    if (c == "key" && NormalizeKeyName(w[1]).empty())
        throw BadLine("a key name has 1 to " + std::to_string(kMaxKeyNameLength) + " characters");
}

}  // namespace

// run later receives the whole line, its own name in w[0] and the arguments from w[1]. The table
// is shared by all runners in the process.
void ScriptRunner::AddCommand(const std::string& name, int words, Command run) {
    AddedCommands()[name] = {words, std::move(run)};
}

std::vector<std::string> ScriptRunner::Tokenize(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0, n = line.size();
    while (i < n) {
        char c = line[i];
        // The carriage return counts as a blank because getline leaves it at the end of each line
        // of a script with CRLF line ends.
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // Reached only between words, so a # inside a word or a string is ordinary text: scene A#1
        // names "A#1".
        if (c == '#') break;
        // A quote opens a string only where a word begins; a"b c" therefore becomes the two words
        // a"b and c".
        if (c == '"') {
            std::string s;
            ++i;
            bool closed = false;
            while (i < n) {
                char ch = line[i++];
                if (ch == '"') { closed = true; break; }
                if (ch == '\\') {
                    if (i >= n) throw BadLine("unterminated escape");
                    char e = line[i++];
                    if (e == 'r') s += '\r';
                    else if (e == 'n') s += '\n';
                    else if (e == '"') s += '"';
                    else if (e == '\\') s += '\\';
                    else throw BadLine(std::string("unknown escape \\") + e);
                } else s += ch;
            }
            if (!closed) throw BadLine("unterminated string");
            // Pushed even when empty, so that expect text PATH "" has its fourth word and can ask
            // for an empty text.
            out.push_back(s);
            continue;
        }
        std::string s;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') s += line[i++];
        out.push_back(s);
    }
    return out;
}

// Returns the number of the first bad line, counted from 1 with blank and comment lines included,
// or 0 when there is none; *why is written only when a bad line is found.
int ScriptRunner::FirstMalformedLine(const std::string& text, std::string* why) {
    std::istringstream in(text);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        try {
            auto w = Tokenize(line);
            if (!w.empty()) Validate(w);
        } catch (const std::invalid_argument& e) {
            if (why) *why = e.what();
            return no;
        }
    }
    return 0;
}

ScriptRunner::Result ScriptRunner::Run(const std::string& text) {
    std::string why;
    if (int bad = FirstMalformedLine(text, &why)) {
        out_ << "line " << bad << ": malformed: " << Log::Printable(why) << "\n";
        return Malformed;
    }
    // Where the screenshots would land, against the folders as they are now.
    {
        std::istringstream in(text);
        std::string line;
        for (int no = 1; std::getline(in, line); ++no) {
            auto w = Tokenize(line);
            if (w.empty() || w[0] != "screenshot") continue;
            if (std::string refused = RefusedOutput(w[1]); !refused.empty()) {
                out_ << "line " << no << ": malformed: " << Log::Printable(refused) << "\n";
                return Malformed;
            }
        }
    }
    std::istringstream in(text);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        auto w = Tokenize(line);
        if (w.empty()) continue;
        Result r;
        // The line is well formed by now, so an exception here comes from carrying it out and
        // counts as a failed expectation, not as a malformed script.
        try {
            r = RunLine(w, no);
        } catch (const std::exception& e) {
            out_ << "line " << no << ": " << Log::Printable(e.what()) << "\n";
            return ExpectationFailed;
        }
        if (r != Passed) return r;
    }
    // no has counted each line read, blank and comment lines too: three commands and two comments
    // report 5 lines.
    out_ << "script passed (" << no << " lines)\n";
    return Passed;
}

// Relies on Validate having passed w: the words are indexed without a size test, and the
// conversions repeat ones that have already succeeded.
ScriptRunner::Result ScriptRunner::RunLine(const std::vector<std::string>& w, int no) {
    const std::string& c = w[0];
    auto fail = [&](const std::string& what, const std::string& expected, const std::string& actual) {
        out_ << "line " << no << ": expect " << Log::Printable(what) << " failed\n  expected: " << Log::Printable(expected)
             << "\n  actual:   " << Log::Printable(actual) << "\n";
        return ExpectationFailed;
    };
    if (c == "scene") d_.LoadScene(w[1]);
    else if (c == "click") d_.Click(w[1]);
    else if (c == "tap") d_.Tap(Number(w[1]), Number(w[2]));
    else if (c == "down") d_.Down(Number(w[1]), Number(w[2]));
    else if (c == "move") d_.Move(Number(w[1]), Number(w[2]));
    else if (c == "up") d_.Up(Number(w[1]), Number(w[2]));
    else if (c == "wheel") d_.Wheel(Number(w[1]));
    else if (c == "key") d_.Key(w[1]);
    else if (c == "close") d_.Close();
    else if (c == "wait") d_.Wait(Seconds(w[1]));
    else if (c == "frames") d_.Frames(FrameCount(w[1]));
    else if (c == "lang") d_.SetLanguage(w[1]);
    else if (c == "seed") d_.Seed(Seed(w[1]));
    else if (c == "date") d_.SetDate(w[1]);
    else if (auto it = AddedCommands().find(c); it != AddedCommands().end()) it->second.run(d_, w);
    else if (c == "ads") d_.SetAds(w[1]);
    else if (c == "print") out_ << Log::Printable(w[1]) << ": " << Log::Printable(Quote(d_.TextOf(w[1]))) << "\n";
    else if (c == "describe") out_ << Printable(d_.Describe(w[1]));
    else if (c == "dump") out_ << Printable(d_.Dump());
    else if (c == "screenshot") {
        std::string why;
        if (!WriteScreenshot(w[1], &why)) {
            out_ << "line " << no << ": cannot write " << Log::Printable(w[1]) << ": " << Log::Printable(why) << "\n";
            return ExpectationFailed;
        }
        out_ << "screenshot " << Log::Printable(w[1]) << "\n";
    } else if (c == "expect") {
        const std::string& k = w[1];
        if (k == "text") {
            std::string actual = d_.TextOf(w[2]);
            if (actual != w[3]) return fail("text " + w[2], Quote(w[3]), Quote(actual));
        } else if (k == "visible") {
            bool actual = d_.Visible(w[2]);
            if (actual != YesNo(w[3])) return fail("visible " + w[2], w[3], actual ? "yes" : "no");
        } else if (k == "interactable") {
            bool actual = d_.Interactable(w[2]);
            if (actual != YesNo(w[3])) return fail("interactable " + w[2], w[3], actual ? "yes" : "no");
        } else if (k == "sounds") {
            // The names start at w[2]. A lone "none" stands for the empty list; the lists then
            // have to agree in order and in repeats, so click click does not match click.
            std::vector<std::string> want(w.begin() + 2, w.end());
            if (want.size() == 1 && want[0] == "none") want.clear();
            auto got = d_.TakeSounds();
            if (got != want) return fail("sounds", Join(want), Join(got));
        } else if (k == "music") {
            int actual = d_.Music();
            if (actual != MusicIndex(w[2])) return fail("music", w[2], std::to_string(actual));
        } else if (k == "scene") {
            if (d_.Scene() != w[2]) return fail("scene", w[2], d_.Scene());
        } else if (k == "focused") {
            bool actual = d_.Focused(w[2]);
            if (actual != YesNo(w[3])) return fail("focused " + w[2], w[3], actual ? "yes" : "no");
        } else if (k == "quit") {
            bool actual = d_.QuitRequested();
            if (actual != YesNo(w[2])) return fail("quit", w[2], actual ? "yes" : "no");
        } else if (k == "adverts") {
            int actual = d_.TakeAdverts();
            if (actual != Count(w[2])) return fail("adverts", w[2], std::to_string(actual));
        } else if (k == "file") {
            bool exists = d_.FileExists(w[2]);
            if (exists != (w[3] == "exists")) return fail("file " + w[2], w[3], exists ? "exists" : "missing");
        }
    }
    return Passed;
}

// Only looks and changes nothing, so Run can ask before the first command and WriteScreenshot
// again just before it writes.
std::string ScriptRunner::RefusedOutput(const std::string& name) const {
    namespace fs = std::filesystem;
    const fs::path base = outputDir_.empty() ? fs::path(".") : fs::path(outputDir_);
    fs::path at = base;
    fs::path target = base / name;
    const fs::path parentPart = fs::path(name).parent_path();
    for (const fs::path& part : parentPart) {
        at /= part;
        struct stat st {};
        // lstat describes a link itself; stat would follow it, and the link test below could not
        // succeed.
        if (::lstat(at.c_str(), &st) != 0) return "the folder " + at.string() + " does not exist";
        if (S_ISLNK(st.st_mode)) return at.string() + " is a link";
        if (!S_ISDIR(st.st_mode)) return at.string() + " is not a folder";
    }
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return target.string() + " is a link";
        if (!S_ISREG(st.st_mode)) return target.string() + " is not a file";
    }
    // The player's progress is never written over by a picture.
    std::error_code ec;
    // Both paths are made absolute with links and ".." resolved, so two spellings of one folder
    // compare equal.
    const fs::path folder = fs::weakly_canonical(fs::absolute(target.parent_path(), ec), ec);
    const fs::path data = fs::weakly_canonical(fs::absolute(d_.dataDir(), ec), ec);
    const std::string f = folder.string(), dd = data.string();
    // The slash is added so that only whole folder names match: with data in /srv/data,
    // /srv/data/x is refused but /srv/data2 is not. A path that already ends in a slash, such as
    // the root, gets no second one.
    if (!dd.empty() && (f == dd || f.rfind(dd.back() == '/' ? dd : dd + "/", 0) == 0))
        return "screenshots are not written into the data folder " + dd;
    return "";
}

bool ScriptRunner::WriteScreenshot(const std::string& name, std::string* why) {
    // Checked again: the folders may have changed while the script ran.
    if (std::string refused = RefusedOutput(name); !refused.empty()) {
        *why = refused;
        return false;
    }
    const std::string target = ((outputDir_.empty() ? std::filesystem::path(".") : std::filesystem::path(outputDir_)) / name).string();
    // Drawn into a new file of our own, then renamed over the name: a link put there is replaced, never followed.
    std::string tmp = target + ".tmp-XXXXXX";
    // mkstemp fills in the X's inside tmp, which then holds the real name, and creates a file that
    // only its owner may read; the chmod further down opens it to others. It lies beside the
    // target because rename cannot cross file systems.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!d_.app().Screenshot(tmp)) {
        ::unlink(tmp.c_str());
        *why = "the picture could not be written";
        return false;
    }
    ::chmod(tmp.c_str(), 0644);
    // An old picture stays whole until this one step swaps in the new one. On failure errno is
    // turned into text before unlink, which could change it.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        *why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace orv
