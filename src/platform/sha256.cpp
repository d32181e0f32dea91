#include "platform/sha256.h"

#include <new>
#include <openssl/evp.h>

namespace mirn {

namespace {
EVP_MD_CTX* Ctx(void* p) { return static_cast<EVP_MD_CTX*>(p); }
}  // namespace

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  // Fetched once: a fetch per file costs more than hashing a small one.
  static EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  if (!ctx_ || !md || EVP_DigestInit_ex(Ctx(ctx_), md, nullptr) != 1) {
    EVP_MD_CTX_free(Ctx(ctx_));
    throw std::bad_alloc();
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(Ctx(ctx_)); }

void Sha256::Add(const void* data, std::size_t size) {
  if (size && EVP_DigestUpdate(Ctx(ctx_), data, size) != 1) throw std::bad_alloc();
}

void Sha256::Finish(std::array<std::uint8_t, 32>& out) {
  unsigned int n = 0;
  if (EVP_DigestFinal_ex(Ctx(ctx_), out.data(), &n) != 1 || n != out.size()) throw std::bad_alloc();
}

}  // namespace mirn
