// SecretSource: the PC's keyed store of secret text values, as the log sees it.
//
// Values that belong to this PC alone and must never enter the business
// database (the device key's seed above all) live in a small store of named
// text entries kept outside it. The service layer provides the store; this
// interface is all that the device-key code needs of it, and sits here so that
// code below the service layer can use the store it is handed. Values are
// secrets: implementations and callers never log or show them, and errors
// never carry them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vilo::oplog {

struct SecretError {
    enum class Kind : std::uint8_t {
        // The operating system's credential store failed.
        Secret,
        // A file of the file-based store could not be read or written.
        Io,
    };

    Kind kind = Kind::Io;
    // The failure's description (never the value).
    std::string text;

    // "secret store: {}" or "io: {}".
    std::string message() const {
        return (kind == Kind::Secret ? "secret store: " : "io: ") + text;
    }

    friend bool operator==(const SecretError&, const SecretError&) = default;
};

class SecretSource {
  public:
    virtual ~SecretSource() = default;

    // The entry's value, or none when there is no such entry.
    virtual std::expected<std::optional<std::string>, SecretError> get(std::string_view name) = 0;
    // Stores the value, replacing any earlier one. A reader sees either the
    // old value or the new one, never a mix.
    virtual std::expected<void, SecretError> set(std::string_view name, std::string_view value) = 0;
    // Removes the entry; removing one that does not exist succeeds.
    virtual std::expected<void, SecretError> remove(std::string_view name) = 0;
};

}  // namespace vilo::oplog
