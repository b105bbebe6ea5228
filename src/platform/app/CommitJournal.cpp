/*
 * Turns committed store writes into an append-only text file and reads its lines back. Single
 * writes go through Write, batches through OnBatch, and both end in Append; mInBatch keeps the two
 * from writing the same entry twice. Formatting and parsing are mirror pairs that share the escape
 * rules, so a change to one side needs the same change on the other. The journal owns its file
 * descriptor and closes it when destroyed.
 */
#include "platform/app/CommitJournal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fmt/core.h>

namespace Brackenholt {

namespace {

using Type = KeyValueStore::ValueType;

// A raw tab or line break in a key or value would look like a field or line end, so each becomes a
// two-character code. The backslash is escaped too, or a real backslash followed by t would read
// back as a tab.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// On false, out holds whatever was decoded before the bad escape.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a text that ends in a lone backslash is
        // refused.
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<CommitJournal> CommitJournal::FromEnvironment() {
#ifndef BRACKENHOLT_TEST_HOOKS
    return nullptr;  // a shipped game appends to no path and kills itself never, whatever it is told
#endif
    const char* path = std::getenv(kVariable);
    if (!path || !*path) return nullptr;
    // Appending lets a process restarted with the same path continue the journal instead of
    // overwriting it.
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        fmt::print(stderr, "brackenholt: cannot open the commit journal {} ({})\n", path, std::strerror(errno));
        return nullptr;
    }
    const char* kill = std::getenv(kKillVariable);
    const std::string when = kill ? kill : "";
    KillInBatch at = when == "before-commit"  ? KillInBatch::BeforeCommit
                     : when == "after-commit" ? KillInBatch::AfterCommit
                                              : KillInBatch::Never;
    // An unknown value is reported, but the journal still works, just without a kill.
    if (!when.empty() && at == KillInBatch::Never)
        fmt::print(stderr, "brackenholt: {} must be before-commit or after-commit, not {}\n", kKillVariable, when);
    return std::make_unique<CommitJournal>(fd, at);
}

CommitJournal::~CommitJournal() {
    if (mFd >= 0) close(mFd);
}

void CommitJournal::Append(const std::string& text) {
    // One write of the whole text: a kill lands before or after it, never inside.
    ssize_t ignored = write(mFd, text.data(), text.size());
    (void)ignored;
}

void CommitJournal::Write(const std::string& key, KeyValueStore::ValueType type, const std::string& text) {
    if (!mInBatch) Append(FormatLine(key, type, text));
}

void CommitJournal::OnBatch(KeyValueStore::BatchStage stage, const std::vector<KeyValueStore::Entry>& writes) {
    if (stage == KeyValueStore::BatchStage::Committing) {
        // A batch of two writes gives one text of three lines, the begin line with count 2 first.
        std::string block = BeginLine(writes.size());
        for (const auto& e : writes) block += FormatLine(e.Key, e.Type, e.Text);
        Append(block);
        // Until the end stage arrives, Write stays silent, since the block already holds these
        // entries.
        mInBatch = true;
        if (mKill == KillInBatch::BeforeCommit) raise(SIGKILL);
        return;
    }
    // This comes before the end line is appended, so the journal stops at an open begin block
    // although the batch was committed. An aborted batch does not trigger it.
    if (mKill == KillInBatch::AfterCommit && stage == KeyValueStore::BatchStage::Committed) raise(SIGKILL);
    Append(stage == KeyValueStore::BatchStage::Committed ? CommitLine() : AbortLine());
    mInBatch = false;
}

std::string CommitJournal::BeginLine(std::size_t count) { return fmt::format("begin\t{}\n", count); }
std::string CommitJournal::CommitLine() { return "commit\n"; }
std::string CommitJournal::AbortLine() { return "abort\n"; }

CommitJournal::Marker CommitJournal::ParseMarker(const std::string& line, std::size_t& count) {
    if (line == "commit") return Marker::Commit;
    if (line == "abort") return Marker::Abort;
    const std::string begin = "begin\t";
    // Takes one to nine digits, which keeps the count below a billion and within a 32-bit size.
    if (line.rfind(begin, 0) != 0 || line.size() == begin.size() || line.size() > begin.size() + 9) return Marker::None;
    count = 0;
    for (std::size_t i = begin.size(); i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9') return Marker::None;
        count = count * 10 + static_cast<std::size_t>(line[i] - '0');
    }
    // A begin line with count 0 is no marker.
    return count > 0 ? Marker::Begin : Marker::None;
}

std::string CommitJournal::FormatLine(const std::string& key, KeyValueStore::ValueType type, const std::string& text) {
    return fmt::format("{}\t{}\t{}\n", KeyValueStore::TypeName(type), Escape(key), Escape(text));
}

bool CommitJournal::ParseLine(const std::string& line, KeyValueStore::Entry& out) {
    std::size_t first = line.find('\t');
    // The first two tabs separate the fields, as escaped text has none. Marker lines have at most
    // one tab and so fail here.
    std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) return false;
    const std::string type = line.substr(0, first);
    out.Type = Type::None;
    return KeyValueStore::TypeFromName(type, out.Type) &&
           Unescape(line.substr(first + 1, second - first - 1), out.Key) && Unescape(line.substr(second + 1), out.Text);
}

}  // namespace Brackenholt
