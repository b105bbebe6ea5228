/*
 * Implements what a store needs above its storage: batches, saturating sums and text conversion. A
 * store reports each write through Committed, which tells the observer at once or queues the write
 * while a batch is open. Closing the outermost batch commits the storage first and then replays
 * the queue to the observer, so an abandoned batch's writes are not announced there.
 */
#include "platform/store/KeyValueStore.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace Brackenholt {

namespace {

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    // The end check rejects "12x", where parsing stops at the x; a number outside the int range
    // fails through ec.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// from_chars for floats is missing from the web build's libc++, so strtof it is.
bool ParseFloat(const std::string& text, float& out) {
    // strtof skips leading white space, so such text is refused beforehand.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

}  // namespace

// Text is parsed before anything is set, so a failure leaves the key as it was. None carries no
// value and gives false.
bool KeyValueStore::SetFromText(const std::string& key, ValueType type, const std::string& text) {
    switch (type) {
        case ValueType::Int: {
            int value = 0;
            if (!ParseInt(text, value)) return false;
            SetInt(key, value);
            return true;
        }
        case ValueType::Float: {
            float value = 0;
            if (!ParseFloat(text, value)) return false;
            SetFloat(key, value);
            return true;
        }
        case ValueType::String:
            SetString(key, text);
            return true;
        case ValueType::None:
            break;
    }
    return false;
}

int KeyValueStore::SaturatingAdd(int value, int delta) {
    // Comparing against the remaining room avoids signed overflow, which is undefined: for INT_MAX
    // - 2 plus 5, the value exceeds INT_MAX - 5, so INT_MAX is returned.
    if (delta > 0 && value > INT_MAX - delta) return INT_MAX;
    if (delta < 0 && value < INT_MIN - delta) return INT_MIN;
    return value + delta;
}

float KeyValueStore::SaturatingAdd(float value, float delta) {
    float sum = value + delta;
    // Opposite infinities or a NaN delta leave the old value in place.
    if (std::isnan(sum)) return value;
    return std::fmax(-FLT_MAX, std::fmin(FLT_MAX, sum));
}

int KeyValueStore::AddInt(const std::string& key, int delta, int defaultValue) {
    int value = SaturatingAdd(GetInt(key, defaultValue), delta);
    SetInt(key, value);
    return value;
}

float KeyValueStore::AddFloat(const std::string& key, float delta, float defaultValue) {
    float value = SaturatingAdd(GetFloat(key, defaultValue), delta);
    SetFloat(key, value);
    return value;
}

void KeyValueStore::BeginBatch() {
    if (mBatchDepth++ == 0) OpenBatch();
}

void KeyValueStore::EndBatch() {
    // An EndBatch without an open batch does nothing.
    if (mBatchDepth == 0 || --mBatchDepth > 0) return;
    // Taking the queue into a local first means an observer that opens its own batch cannot change
    // the list being walked.
    std::vector<Entry> writes = std::move(mPending);
    mPending.clear();
    if (writes.empty()) {
        // OpenBatch already ran, so the storage must be closed even without writes; no observer is
        // called.
        CommitBatch();
        return;
    }
    if (mBatchObserver) mBatchObserver(BatchStage::Committing, writes);
    const bool committed = CommitBatch();
    if (committed && mObserver)
        for (const Entry& e : writes) mObserver(e.Key, e.Type, e.Text);
    if (mBatchObserver) mBatchObserver(committed ? BatchStage::Committed : BatchStage::Abandoned, writes);
}

void KeyValueStore::Committed(const std::string& key, ValueType type, const std::string& text) {
    // Repeated writes to one key are queued separately, not merged.
    if (mBatchDepth > 0)
        mPending.push_back(Entry{key, type, text});
    else if (mObserver)
        mObserver(key, type, text);
}

const char* KeyValueStore::TypeName(ValueType type) {
    switch (type) {
        case ValueType::Int: return "int";
        case ValueType::Float: return "float";
        case ValueType::String: return "string";
        case ValueType::None: break;
    }
    return "none";
}

bool KeyValueStore::TypeFromName(std::string_view name, ValueType& out) {
    // A new value type must join this list as well as the switch in TypeName.
    for (ValueType t : {ValueType::None, ValueType::Int, ValueType::Float, ValueType::String})
        if (name == TypeName(t)) {
            out = t;
            return true;
        }
    return false;
}

std::string KeyValueStore::FormatInt(int value) { return fmt::format("{}", value); }

// The shortest digits that read back to the same float are written, so 0.1f becomes "0.1".
std::string KeyValueStore::FormatFloat(float value) { return fmt::format("{}", value); }

}  // namespace Brackenholt
