#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

// Moves `size` bytes through `io` (::read or ::write), going on after
// interrupted and partial calls; false at an error or an early end. Only
// `io` is called, so a signal handler may use it with ::write.
template <typename Io, typename Byte>
bool TransferAll(Io io, int fd, Byte* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = io(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
