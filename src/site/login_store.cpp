/*
 * Keeps named login values in the user's keyring through libsecret's synchronous calls. Available
 * decides once whether a keyring can be used; Read, Write and Remove ask it first and give up at
 * once without one. Entries are found by the schema and the single attribute "name", and libsecret
 * errors are freed here and reach the caller as nullopt or false.
 */
#include "site/login_store.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace mirn::site {
namespace {

const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "jp.mirn.kt3.SiteLogin",
      SECRET_SCHEMA_NONE,
      {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

}  // namespace

// The first answer is kept in available_ for the object's life, so a keyring that appears later is
// not noticed.
bool KeyringLoginStore::Available() {
  if (available_) return *available_;
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return *(available_ = false);
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  available_ = service != nullptr && error == nullptr;
  if (error) g_error_free(error);
  if (service) g_object_unref(service);
  return *available_;
}

std::optional<std::string> KeyringLoginStore::Read(const std::string& name) {
  if (!Available()) return std::nullopt;
  GError* error = nullptr;
  gchar* value = secret_password_lookup_sync(Schema(), nullptr, &error, "name", name.c_str(), nullptr);
  if (error) g_error_free(error);
  if (!value) return std::nullopt;
  std::string out = value;
  secret_password_free(value);
  return out;
}

bool KeyringLoginStore::Write(const std::string& name, const std::string& value) {
  if (!Available()) return false;
  GError* error = nullptr;
  const std::string label = "MirnKT3 site login " + name;
  gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                           nullptr, &error, "name", name.c_str(), nullptr);
  if (error) g_error_free(error);
  return ok;
}

bool KeyringLoginStore::Remove(const std::string& name) {
  if (!Available()) return false;
  GError* error = nullptr;
  secret_password_clear_sync(Schema(), nullptr, &error, "name", name.c_str(), nullptr);
  // Judged by error and not by the call's result, which is FALSE also when nothing matched:
  // removing an absent entry succeeds.
  bool ok = error == nullptr;
  if (error) g_error_free(error);
  return ok;
}

}  // namespace mirn::site
