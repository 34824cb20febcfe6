// Little-endian numbers and counted strings, written and read field by field whatever the
// host's byte order. The reader checks every read against what is left of its source.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lernova {

// A file that cannot be read as its format. what() is a sentence for the user.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteWriter {
public:
    // Receives the bytes in large chunks, in order; throws to abandon the write.
    using Drain = std::function<void(std::string_view)>;

    ByteWriter() = default;  // keeps everything in Bytes()
    explicit ByteWriter(Drain drain) : drain_(std::move(drain)) {}

    void U16(uint16_t value) {
        buf_.push_back(static_cast<char>(value & 0xFF));
        buf_.push_back(static_cast<char>(value >> 8));
        Spill();
    }
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            buf_.push_back(static_cast<char>((value >> shift) & 0xFF));
        Spill();
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bool(bool value) { U16(value ? 0xFFFF : 0x0000); }
    // A counted string in Windows-1252 (see text.h).
    void Text(std::string_view utf8);

    // Hands what is left to the drain.
    void Finish();
    std::string& Bytes() { return buf_; }

private:
    static constexpr size_t kChunk = size_t{1} << 20;
    void Spill() {
        if (drain_ && buf_.size() >= kChunk) DrainNow();
    }
    void DrainNow();

    Drain drain_;
    std::string buf_;
};

class ByteReader {
public:
    // Copies up to `most` bytes into `into` and returns how many; 0 at the end of the
    // source. Throws when the source cannot be read.
    using Fill = std::function<size_t(char* into, size_t most)>;

    // Reads from memory, which must outlive the reader.
    explicit ByteReader(std::string_view bytes)
        : begin_(bytes.data()), cur_(bytes.data()), end_(bytes.data() + bytes.size()), size_(bytes.size()) {}
    // Reads from a source that announces `size` bytes, through a buffer.
    ByteReader(uint64_t size, Fill fill, size_t bufferSize = kBuffer)
        : fill_(std::move(fill)),
          buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)),
          bufferSize_(bufferSize),
          size_(size) {}

    // What the next reads are about, for the message when the source ends too soon:
    // "The file ends before <part> could be read."
    void Reading(const char* part) { part_ = part; }

    // Bytes still to come, by the size the source announced.
    uint64_t Remaining() const {
        const uint64_t used = consumed_ + static_cast<uint64_t>(cur_ - begin_);
        return used < size_ ? size_ - used : 0;
    }

    uint16_t U16() {
        const char* b = Next(2);
        return static_cast<uint16_t>(Byte(b[0]) | Byte(b[1]) << 8);
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        const char* b = Next(4);
        return Byte(b[0]) | Byte(b[1]) << 8 | Byte(b[2]) << 16 | Byte(b[3]) << 24;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // Any value but 0 is True.
    bool Bool() { return U16() != 0; }
    // A counted string, as UTF-8 text.
    std::string Text();
    // The next `count` bytes as they are, for the files kept as text.
    std::string Bytes(size_t count) {
        std::string bytes(count, '\0');
        TakeSlow(bytes.data(), count);
        return bytes;
    }

    // True when nothing follows; reads ahead to find out.
    bool AtEnd();

    static constexpr size_t kBuffer = size_t{1} << 20;

private:
    static uint32_t Byte(char c) { return static_cast<unsigned char>(c); }
    // The next `count` (at most 4) bytes, read in place when the window holds them.
    const char* Next(size_t count) {
        if (static_cast<size_t>(end_ - cur_) >= count) {
            const char* at = cur_;
            cur_ += count;
            return at;
        }
        TakeSlow(scratch_, count);
        return scratch_;
    }
    void TakeSlow(char* into, size_t count);
    bool Refill();
    [[noreturn]] void EndsTooSoon() const;

    Fill fill_;
    std::unique_ptr<char[]> buffer_;
    size_t bufferSize_ = 0;
    const char* begin_ = nullptr;  // start of the current window, for counting
    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    uint64_t consumed_ = 0;  // bytes of earlier windows
    uint64_t size_ = 0;
    const char* part_ = "all of its contents";
    char scratch_[4] = {};  // a number that straddles two windows
};

}  // namespace lernova
