#pragma once
// Standard input and output of kladomer-cli as stream buffers on the file
// descriptors, which remember why a read or a write failed: a full disk, a
// closed terminal or a folder given as input is told apart from the end of
// the input and from a written report.

#include <ios>
#include <streambuf>
#include <string>
#include <vector>

namespace kladomer::cli {

/// Writes to `fd` in blocks; a failed or short write (after retrying the
/// rest) makes the stream bad and is remembered.
class DescriptorOutputBuffer final : public std::streambuf {
public:
    explicit DescriptorOutputBuffer(int fd);
    ~DescriptorOutputBuffer() override;
    DescriptorOutputBuffer(const DescriptorOutputBuffer&) = delete;
    DescriptorOutputBuffer& operator=(const DescriptorOutputBuffer&) = delete;

    /// The errno of the failed write, 0 while none failed.
    int error() const { return error_; }

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    bool Drain();
    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

/// Reads from `fd` in blocks; a failed read makes the stream bad (not merely
/// at its end) and is remembered.
class DescriptorInputBuffer final : public std::streambuf {
public:
    explicit DescriptorInputBuffer(int fd);
    DescriptorInputBuffer(const DescriptorInputBuffer&) = delete;
    DescriptorInputBuffer& operator=(const DescriptorInputBuffer&) = delete;

    /// The errno of the failed read, 0 while none failed.
    int error() const { return error_; }

protected:
    int_type underflow() override;

private:
    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

/// Why `stream` failed, for a message: ": " and the system's reason when its
/// buffer is one of the above and knows it, else empty.
std::string FailureReason(const std::ios& stream);

} // namespace kladomer::cli
