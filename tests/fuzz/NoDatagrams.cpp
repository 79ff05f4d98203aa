// Linked into the fuzz targets that let a fuzzed reply name the game servers
// to connect to: it stands in for the C library's sendmsg and refuses every
// datagram, so no input makes a packet leave for an address it invented.
#include <sys/socket.h>

#include <cerrno>

extern "C" ssize_t sendmsg(int, const struct msghdr*, int)
{
    errno = EPERM;
    return -1;
}
