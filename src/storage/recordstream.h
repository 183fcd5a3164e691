#pragma once

#include <cerrno>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <vector>

#include "storage/filesystem.h"

// Records of a fixed size, read as the bytes they are in the file, from an
// open file in large chunks; records put back are read again first.
template <class Record>
class RecordReader {
    static_assert(std::is_trivially_copyable_v<Record>);

public:
    static constexpr std::size_t kChunk = 512;
    RecordReader(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}

    // False at the end of the file, or with `error` set when a read failed
    // or the file ends in a fraction of a record. Every complete record
    // before such a fraction is still delivered first.
    bool Next(Record& record, int& error) {
        const Record* next = Peek(error);
        if (!next) return false;
        record = *next;
        Skip();
        return true;
    }
    // The next record where it lies, without taking it: null where Next
    // would give false, with `error` set as Next sets it. Valid until the
    // next call of Peek, Skip, Next or PutBack.
    const Record* Peek(int& error) {
        if (!putBack_.empty()) return &putBack_.front();
        if (next_ == count_) {
            if (fragment_) error = EIO;
            if (fd_ < 0 || ended_) return nullptr;
            std::size_t got = 0;
            buffer_.resize(kChunk);
            if (int e = fs_.Read(fd_, buffer_.data(), kChunk * sizeof(Record), got)) {
                error = e;
                return nullptr;
            }
            count_ = got / sizeof(Record);
            next_ = 0;
            if (count_ < kChunk) ended_ = true;
            // The complete records before a fraction still count; the
            // fraction shows once they are delivered.
            if (got % sizeof(Record) != 0) fragment_ = true;
            if (count_ == 0) {
                if (fragment_) error = EIO;
                return nullptr;
            }
        }
        return &buffer_[next_];
    }
    // Takes the record Peek gave.
    void Skip() {
        if (!putBack_.empty())
            putBack_.pop_front();
        else
            ++next_;
    }
    void PutBack(const Record& record) { putBack_.push_front(record); }
    // Whether the end met was a fraction of a record rather than a failed
    // read.
    bool EndedInFragment() const { return fragment_; }

private:
    FileSystem& fs_;
    int fd_;
    std::vector<Record> buffer_;
    std::size_t count_ = 0, next_ = 0;
    bool ended_ = false;
    bool fragment_ = false;
    std::deque<Record> putBack_;
};

// Records written to an open file in large chunks.
template <class Record>
class RecordWriter {
    static_assert(std::is_trivially_copyable_v<Record>);

public:
    static constexpr std::size_t kChunk = 512;
    // With `writeAhead`, a file written from its start has every
    // `writeAhead` bytes put on their way to the disk once written, so that
    // its Sync has less left to wait for.
    RecordWriter(FileSystem& fs, int fd, std::int64_t writeAhead = 0)
        : fs_(fs), fd_(fd), writeAhead_(writeAhead) {
        buffer_.reserve(kChunk);
    }
    // 0 or the error of the write that failed.
    int Write(const Record& record) {
        buffer_.push_back(record);
        return buffer_.size() == kChunk ? Flush() : 0;
    }
    int Flush() {
        if (buffer_.empty()) return 0;
        const auto bytes = static_cast<std::int64_t>(buffer_.size() * sizeof(Record));
        int e = fs_.Write(fd_, buffer_.data(), static_cast<std::size_t>(bytes));
        buffer_.clear();
        if (e || writeAhead_ <= 0) return e;
        written_ += bytes;
        if (written_ - started_ >= writeAhead_) {
            fs_.StartWriting(fd_, started_, written_ - started_);
            started_ = written_;
        }
        return 0;
    }

private:
    FileSystem& fs_;
    int fd_;
    std::int64_t writeAhead_;
    std::int64_t written_ = 0;  // bytes written
    std::int64_t started_ = 0;  // bytes already on their way to the disk
    std::vector<Record> buffer_;
};
