/*
 * Delivers catalog records one at a time out of large chunked reads, put-back records first, and
 * writes out gathered records in one go.
 */
#include "storage/recordstream.h"

#include <cerrno>

bool RecordReader::Next(CatalogRecord& record, int& error) {
    if (!putBack_.empty()) {
        record = putBack_.front();
        putBack_.pop_front();
        return true;
    }
    if (next_ == count_) {
        if (fragment_) error = EIO;
        if (fd_ < 0 || ended_) return false;
        std::size_t got = 0;
        buffer_.resize(kChunk);
        if (int e = fs_.Read(fd_, buffer_.data(), kChunk * kRecordSize, got)) {
            error = e;
            return false;
        }
        count_ = got / kRecordSize;
        next_ = 0;
        // A read of fewer than 512 records is taken as the last, so 700 records come as 512 and
        // then 188.
        if (count_ < kChunk) ended_ = true;
        // The complete records before a fraction still count; the fraction
        // shows once they are delivered.
        if (got % kRecordSize != 0) fragment_ = true;
        if (count_ == 0) {
            if (fragment_) error = EIO;
            return false;
        }
    }
    record = buffer_[next_++];
    return true;
}

int RecordWriter::Flush() {
    if (buffer_.empty()) return 0;
    int e = fs_.Write(fd_, buffer_.data(), buffer_.size() * kRecordSize);
    // Emptied after a failed write too, so a later Flush does not repeat these records.
    buffer_.clear();
    return e;
}
