/*
 * Makes random bytes for overwriting and for random names from an AES-128-CTR keystream that is
 * keyed once, lazily, from getrandom. `randomise` seeds on its first call and then encrypts the
 * caller's buffer in place, so whatever the buffer held comes out as keystream-masked bytes.
 * `RandomName` draws its letters from the same stream, so names and pass data advance one counter.
 */
#include "shred/wipe/keystream.h"
#include "shred/system/i18n.h"

#include "shred/system/errors.h"

#include <sys/random.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cerrno>
#include <climits>

namespace tessivane {

namespace {

constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kCounterBytes = 16;
// EVP_EncryptUpdate takes an int length.
constexpr std::size_t kLargestStep = std::size_t(1) << 30;

} // namespace

Keystream::~Keystream()
{
    if (m_ctx)
        EVP_CIPHER_CTX_free(m_ctx);
}

void Keystream::seed()
{
    if (m_ctx)
        return;
    unsigned char keyAndCounter[kKeyBytes + kCounterBytes];
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked or fail with EINTR, so the loop runs until all
    // 32 key-and-counter bytes are filled.
    while (got < sizeof keyAndCounter) {
        const ssize_t n = ::getrandom(keyAndCounter + got, sizeof keyAndCounter - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw WipeError(_("cannot read the system's random source: ") + SystemMessage(errno), errno);
        }
        got += static_cast<std::size_t>(n);
    }
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx || EVP_EncryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, keyAndCounter, keyAndCounter + kKeyBytes) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        // The key material is wiped from the stack on the failure path as well as after a
        // successful init.
        OPENSSL_cleanse(keyAndCounter, sizeof keyAndCounter);
        throw WipeError(_("cannot start the random generator: OpenSSL refused AES-128-CTR"));
    }
    OPENSSL_cleanse(keyAndCounter, sizeof keyAndCounter);
    m_ctx = ctx;
}

void Keystream::randomise(std::uint8_t* data, std::size_t size)
{
    seed();
    while (size > 0) {
        // Steps are capped at 2^30 so the int cast cannot overflow; a 3 MiB buffer goes through in
        // one step.
        const std::size_t step = size < kLargestStep ? size : kLargestStep;
        int outLen = 0;
        if (EVP_EncryptUpdate(m_ctx, data, &outLen, data, static_cast<int>(step)) != 1)
            throw WipeError(_("cannot make random data: OpenSSL failed"));
        data += step;
        size -= step;
    }
}

std::string RandomName(Keystream& random, std::size_t length)
{
    static constexpr char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr std::size_t kNameCharCount = sizeof kNameChars - 1;
    std::string name(length, '\0');
    random.randomise(reinterpret_cast<std::uint8_t*>(name.data()), name.size());
    for (char& c : name)
        c = kNameChars[static_cast<unsigned char>(c) % kNameCharCount];
    return name;
}

} // namespace tessivane
