#pragma once

namespace Koboru {

// Makes the record sections saved while it lives land in the store together: one transaction, so a kill or a
// full disk leaves either every one of them or none (an item is never counted as obtained without being in the
// bag). Used wherever one event changes several sections: a talk's finish, a level's end, and whatever buys or
// crafts. Batches nest; only the outermost writes. Commits when it goes out of scope unless commit() ran.
//
//     RecordBatch batch;
//     record.SaveBag();
//     record.SaveMiscRecord();
//     if (!batch.commit()) { /* nothing of it was stored */ }
class RecordBatch {
public:
    RecordBatch();
    ~RecordBatch();
    RecordBatch(const RecordBatch&) = delete;
    RecordBatch& operator=(const RecordBatch&) = delete;

    // Ends the batch (a second call repeats the answer); true when every save in it is stored (for a nested
    // batch: none has failed so far).
    bool commit();

private:
    bool _open = true;
    bool _stored = false;
};

} // namespace Koboru
