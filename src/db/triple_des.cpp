#include "db/triple_des.h"

#include <openssl/evp.h>

#include <cstring>
#include <stdexcept>

namespace {

// A context for 24 key bytes in one direction, without padding, so every
// 8-byte block goes in and comes out on its own.
EVP_CIPHER_CTX* MakeContext(const unsigned char* key24, bool decrypt)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx || EVP_CipherInit_ex(ctx, EVP_des_ede3_ecb(), nullptr, key24, nullptr,
                                  decrypt ? 0 : 1) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        throw std::runtime_error("Triple DES is not available in the crypto library");
    }
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    return ctx;
}

void RunBlock(EVP_CIPHER_CTX* ctx, const unsigned char* in, unsigned char* out)
{
    unsigned char block[8];
    int len = 0;
    if (!ctx || EVP_CipherUpdate(ctx, block, &len, in, 8) != 1 || len != 8)
        throw std::runtime_error("Triple DES block failed");
    std::memcpy(out, block, 8);
}

}  // namespace

wxDES::wxDES() = default;

wxDES::~wxDES()
{
    EVP_CIPHER_CTX_free(m_ctx);
}

void wxDES::wxInitDES(const unsigned char* key, char decrypt)
{
    // Triple DES with one key three times is single DES: the library's
    // default provider offers DES only in that form.
    unsigned char key24[24];
    for (int i = 0; i < 3; ++i)
        std::memcpy(key24 + 8 * i, key, 8);
    EVP_CIPHER_CTX_free(m_ctx);
    m_ctx = MakeContext(key24, decrypt == 1);
}

void wxDES::ProcessBlock(const unsigned char* in, unsigned char* out)
{
    RunBlock(m_ctx, in, out);
}

wxTripleDES::wxTripleDES(const unsigned char* key, bool decrypt)
    : decrypt(decrypt), m_ctx(MakeContext(key, decrypt))
{
}

wxTripleDES::~wxTripleDES()
{
    EVP_CIPHER_CTX_free(m_ctx);
}

void wxTripleDES::ProcessBlock(const unsigned char* in, unsigned char* out)
{
    RunBlock(m_ctx, in, out);
}
