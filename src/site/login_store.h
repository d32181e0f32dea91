#pragma once
// Where the site's login values are kept: four values per regional block
// (block + "_01" member number, "_02" password entry, "_05" proxy address,
// "_06" proxy port), in protected form bound to the user, never in the
// settings file.
#include <optional>
#include <string>

namespace mirn::site {

class LoginStore {
 public:
  virtual ~LoginStore() = default;
  // False when there is nowhere safe to keep the values: nothing is kept then.
  virtual bool Available() = 0;
  virtual std::optional<std::string> Read(const std::string& name) = 0;
  virtual bool Write(const std::string& name, const std::string& value) = 0;
  virtual bool Remove(const std::string& name) = 0;
};

// The user's keyring through the Secret Service (libsecret). Unavailable
// without a session bus or when no Secret Service answers.
class KeyringLoginStore : public LoginStore {
 public:
  bool Available() override;
  std::optional<std::string> Read(const std::string& name) override;
  bool Write(const std::string& name, const std::string& value) override;
  bool Remove(const std::string& name) override;

 private:
  std::optional<bool> available_;
};

}  // namespace mirn::site
