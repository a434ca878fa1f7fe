// GBK <-> UTF-8 over the C library's iconv. One converter per direction and
// thread, opened on first use: iconv descriptors must not be shared between threads.
#include "platform/Gbk.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>

namespace platform {
namespace {

class CConverter {
public:
    CConverter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            // glibc always carries GBK; without it no processor text can be shown.
            std::fprintf(stderr, "iconv cannot convert %s to %s\n", from, to);
            std::abort();
        }
    }
    ~CConverter() { iconv_close(m_cd); }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    // Converts `in`; where iconv stops at a sequence it cannot convert, appends
    // `replacement` and skips the bad sequence, whose length `badLength` tells.
    std::string Convert(std::string_view in, std::string_view replacement,
                        std::size_t (*badLength)(std::string_view rest)) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char chunk[256];
            char* dst = chunk;
            std::size_t dstLeft = sizeof chunk;
            const std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(chunk, static_cast<std::size_t>(dst - chunk));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                const std::size_t skip = badLength({src, srcLeft});
                out.append(replacement);
                src += skip;
                srcLeft -= skip;
            }
        }
        return out;
    }

private:
    iconv_t m_cd;
};

bool IsGbkTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

std::size_t BadGbkLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    const bool pair =
        rest.size() >= 2 && IsGbkLeadByte(lead) && IsGbkTrailByte(static_cast<unsigned char>(rest[1]));
    return pair ? 2 : 1;
}

// A lead byte and the continuation bytes after it, at most as many as the lead
// byte announces: one malformed or unmappable UTF-8 sequence.
std::size_t BadUtf8Length(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    const std::size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t n = 1;
    while (n < announced && n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) {
        ++n;
    }
    return n;
}

} // namespace

bool IsGbkLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

std::string GbkToUtf8(std::string_view gbk) {
    thread_local CConverter converter("UTF-8", "GBK");
    return converter.Convert(gbk, "\xEF\xBF\xBD", BadGbkLength);
}

std::string Utf8ToGbk(std::string_view utf8) {
    thread_local CConverter converter("GBK", "UTF-8");
    return converter.Convert(utf8, "?", BadUtf8Length);
}

} // namespace platform
