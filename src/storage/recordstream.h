#pragma once

#include <deque>
#include <vector>

#include "catalog/record.h"
#include "storage/filesystem.h"

// Records read from an open file in large chunks; records put back are
// read again first.
class RecordReader {
public:
    static constexpr std::size_t kChunk = 512;
    RecordReader(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}

    // False at the end of the file, or with `error` set when a read failed
    // or the file ends in a fraction of a record. Every complete record
    // before such a fraction is still delivered first.
    bool Next(CatalogRecord& record, int& error);
    void PutBack(const CatalogRecord& record) { putBack_.push_front(record); }
    // Whether the end met was a fraction of a record rather than a failed
    // read.
    bool EndedInFragment() const { return fragment_; }

private:
    FileSystem& fs_;
    int fd_;
    std::vector<CatalogRecord> buffer_;
    std::size_t count_ = 0, next_ = 0;
    bool ended_ = false;
    bool fragment_ = false;
    std::deque<CatalogRecord> putBack_;
};

// Records written to an open file in large chunks.
class RecordWriter {
public:
    static constexpr std::size_t kChunk = 512;
    RecordWriter(FileSystem& fs, int fd) : fs_(fs), fd_(fd) { buffer_.reserve(kChunk); }
    // 0 or the error of the write that failed.
    int Write(const CatalogRecord& record) {
        buffer_.push_back(record);
        return buffer_.size() == kChunk ? Flush() : 0;
    }
    int Flush();

private:
    FileSystem& fs_;
    int fd_;
    std::vector<CatalogRecord> buffer_;
};
