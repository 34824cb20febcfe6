/*
 * Turns fields into bytes and back through a buffer. A writer with a drain passes its buffer on
 * once it is large, so it needs a closing Finish or the last bytes never arrive. The reader takes
 * fields from a window that Refill replaces once it is used up.
 */
#include "store/binary_io.h"

#include <algorithm>
#include <cstring>

#include "store/text.h"

namespace lernova {

void ByteWriter::Text(std::string_view utf8) {
    AppendCountedString(buf_, utf8);
    Spill();
}

void ByteWriter::DrainNow() {
    drain_(buf_);
    buf_.clear();
}

void ByteWriter::Finish() {
    if (drain_ && !buf_.empty()) DrainNow();
}

bool ByteReader::Refill() {
    if (!fill_) return false;
    // Added before the pointers move, since Remaining counts earlier windows from here.
    consumed_ += static_cast<uint64_t>(end_ - begin_);
    const size_t got = fill_(buffer_.get(), bufferSize_);
    begin_ = cur_ = buffer_.get();
    end_ = begin_ + got;
    return got > 0;
}

void ByteReader::TakeSlow(char* into, size_t count) {
    while (count > 0) {
        if (cur_ == end_ && !Refill()) EndsTooSoon();
        const size_t n = std::min(count, static_cast<size_t>(end_ - cur_));
        std::memcpy(into, cur_, n);
        cur_ += n;
        into += n;
        count -= n;
    }
}

std::string ByteReader::Text() {
    const size_t count = U16();
    if (static_cast<size_t>(end_ - cur_) >= count) {
        const std::string_view bytes(cur_, count);
        cur_ += count;
        return FromCp1252(bytes);
    }
    // With 10 bytes wanted and 4 left in the window, TakeSlow copies 4, refills, then copies 6.
    std::string bytes(count, '\0');
    TakeSlow(bytes.data(), count);
    return FromCp1252(bytes);
}

bool ByteReader::AtEnd() {
    return cur_ == end_ && !Refill();
}

void ByteReader::EndsTooSoon() const {
    throw FormatError(std::string("The file ends before ") + part_ + " could be read.");
}

}  // namespace lernova
