/*
 * Two stream buffers move bytes between a file descriptor and a 64 KiB block, and keep the errno
 * of a failed call. Output gathers in the block until overflow, sync or the destructor has Drain
 * write it; underflow refills the input block once it is used up. FailureReason later finds the
 * buffer behind a stream and turns its errno into text.
 */
#include "cli/descriptorstreams.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace kladomer::cli {

namespace {
constexpr std::size_t BlockSize = 64 * 1024;
} // namespace

DescriptorOutputBuffer::DescriptorOutputBuffer(int fd) : fd_(fd), buffer_(BlockSize)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorOutputBuffer::~DescriptorOutputBuffer() { Drain(); }

bool DescriptorOutputBuffer::Drain()
{
    const char* next = pbase();
    const char* const end = pptr();
    // A short write moves `next` on and the loop writes the rest; EINTR repeats the same write.
    // Once error_ is set, no further write is tried.
    while (next < end && error_ == 0) {
        const ssize_t written = ::write(fd_, next, std::size_t(end - next));
        if (written < 0) {
            if (errno != EINTR)
                error_ = errno;
        } else if (written == 0) {
            error_ = EIO;
        } else {
            next += written;
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

DescriptorOutputBuffer::int_type DescriptorOutputBuffer::overflow(int_type ch)
{
    if (error_ != 0 || !Drain())
        return traits_type::eof();
    // Drain has emptied the block, so `ch` fits. An eof argument asks only for the flush, and
    // not_eof turns it into a success value.
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int DescriptorOutputBuffer::sync() { return error_ == 0 && Drain() ? 0 : -1; }

DescriptorInputBuffer::DescriptorInputBuffer(int fd) : fd_(fd), buffer_(BlockSize)
{
    // An empty get area makes the first read call underflow.
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

DescriptorInputBuffer::int_type DescriptorInputBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
            return traits_type::to_int_type(*gptr());
        }
        if (got == 0)
            return traits_type::eof();
        if (errno != EINTR) {
            // The stream takes an exception from its buffer as a read error
            // (badbit), not as the end of the input.
            error_ = errno;
            throw std::ios_base::failure(std::strerror(error_));
        }
    }
}

std::string FailureReason(const std::ios& stream)
{
    int error = 0;
    if (const auto* out = dynamic_cast<const DescriptorOutputBuffer*>(stream.rdbuf()))
        error = out->error();
    else if (const auto* in = dynamic_cast<const DescriptorInputBuffer*>(stream.rdbuf()))
        error = in->error();
    return error ? std::string(": ") + std::strerror(error) : std::string();
}

} // namespace kladomer::cli
