#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/EngineService.h"

namespace Brackenholt {

/// The persistent key-value store: one typed value (int, float or string) per key. Reading
/// a key that is absent, or that holds another type, gives the default. Every write is
/// committed at once, unless a Batch is open: then the writes are committed together, all or
/// none, when the outermost Batch ends.
class KeyValueStore : public EngineService {
public:
    static constexpr int Order = ServiceOrder::Store;
    class Batch;

    enum class ValueType { None, Int, Float, String };

    /// One stored value in text form: ints in decimal, floats in their shortest exact form,
    /// strings verbatim.
    struct Entry {
        std::string Key;
        ValueType Type = ValueType::None;
        std::string Text;
    };
    /// Called after a write has been committed; a deleted key comes with ValueType::None.
    /// A batch's writes are told one by one, in the order they were made, after its commit.
    using CommitObserver = std::function<void(const std::string& key, ValueType type, const std::string& valueText)>;
    /// Where a batch of writes stands: about to be committed, committed (after its writes were
    /// told to the commit observer), or given up (nothing of it was kept in storage).
    enum class BatchStage { Committing, Committed, Abandoned };
    /// Told of every non-empty batch twice: Committing, then Committed or Abandoned, each time
    /// with its writes in order (for the kill test's journal, which marks batch boundaries).
    using BatchObserver = std::function<void(BatchStage stage, const std::vector<Entry>& writes)>;


    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = {}) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual ValueType TypeOf(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    /// Adds `delta` to the int under `key` (`defaultValue` when absent or of another type),
    /// saturating at the ends of the int range, and returns the new value. A file store reads
    /// the value from storage inside the write's transaction, so no other writer's change is lost.
    virtual int AddInt(const std::string& key, int delta, int defaultValue = 0);
    /// The same for a float; a sum past the float range stays at the largest float.
    virtual float AddFloat(const std::string& key, float delta, float defaultValue = 0);
    /// The int sum without overflow: it stops at the ends of the int range.
    static int SaturatingAdd(int value, int delta);
    static float SaturatingAdd(float value, float delta);
    /// Every key, in sorted order.
    virtual std::vector<std::string> Keys() const = 0;
    /// Every key with its type and value, in key order (for recordings and checks).
    virtual std::vector<Entry> SnapshotAll() const = 0;
    /// Replaces the observer of commits; an empty function removes it.
    void SetCommitObserver(CommitObserver observer) { mObserver = std::move(observer); }
    void SetBatchObserver(BatchObserver observer) { mBatchObserver = std::move(observer); }

    /// Opens a batch, or joins the one open. Prefer the Batch scope.
    void BeginBatch();
    /// Closes the innermost batch; closing the outermost commits every write made in it.
    void EndBatch();
    bool InBatch() const { return mBatchDepth > 0; }

    /// Writes a value given in the text form of Entry; false, and nothing written, when the
    /// text is not a value of that type.
    bool SetFromText(const std::string& key, ValueType type, const std::string& text);

    /// The text forms of Entry.
    static std::string FormatInt(int value);
    static std::string FormatFloat(float value);
    /// The name of a value type in files that list writes: "int", "float", "string", and
    /// "none" for a deleted key.
    static const char* TypeName(ValueType type);
    /// The type of such a name; false for a name of no type.
    static bool TypeFromName(std::string_view name, ValueType& out);

protected:
    /// To be called by each store for every write its storage took (a deleted key with
    /// ValueType::None): tells the observer now, or once the open batch has committed.
    void Committed(const std::string& key, ValueType type, const std::string& text);
    /// When the outermost batch opens.
    virtual void OpenBatch() {}
    /// When the outermost batch closes: makes its writes lasting; false when they were all
    /// undone instead (the store says why).
    virtual bool CommitBatch() { return true; }

private:
    CommitObserver mObserver;
    BatchObserver mBatchObserver;
    std::vector<Entry> mPending;
    int mBatchDepth = 0;
};

/// Every store write made while one is alive (on any path, nested scopes joining the
/// outermost) is committed as one, when the outermost ends. Reads see new values at once.
/// A null store makes it do nothing.
class KeyValueStore::Batch {
public:
    explicit Batch(KeyValueStore* store) : mStore(store) {
        if (mStore) mStore->BeginBatch();
    }
    ~Batch() {
        if (mStore) mStore->EndBatch();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    KeyValueStore* mStore;
};

}  // namespace Brackenholt
