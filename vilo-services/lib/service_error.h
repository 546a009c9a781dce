// ServiceError: the error of every service-layer operation.
//
// A service fails for one of five reasons: a domain operation failed (`Core`, the CoreError
// carried whole), a file or folder operation failed (`Io`, the operating system's text), the
// secret store failed (`Secret`, the credential store's text), input was checked and refused
// (`Input`: the form field it belongs to and the message key to show under it), or the service
// asked for is not ready (`NotReady`). Errors that reach a user go through `core_error_to_text`;
// `svc_error_display` is the English form for logs. No variant ever carries a secret.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "vilo-core/engine/core_error.h"
#include "vilo-oplog/secret_source.h"
#include "vilo-store/store_error.h"
#include "vilo-types/error_variant.h"

namespace vilo::services {

namespace detail {

struct ServiceErrorAlternatives {
    enum class Kind : std::uint8_t { Core, Io, Secret, Input, NotReady };

    struct Core {
        static constexpr std::string_view name = "Core";
        core::engine::CoreError error;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Core&, const Core&) = default;
    };
    struct Io {
        static constexpr std::string_view name = "Io";
        std::string text;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Io&, const Io&) = default;
    };
    struct Secret {
        static constexpr std::string_view name = "Secret";
        std::string text;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Secret&, const Secret&) = default;
    };
    struct Input {
        static constexpr std::string_view name = "Input";
        std::string field;
        std::string msg_id;
        void debug(types::DebugForm& out) const;
        friend bool operator==(const Input&, const Input&) = default;
    };
    struct NotReady {
        static constexpr std::string_view name = "NotReady";
        friend bool operator==(const NotReady&, const NotReady&) = default;
    };

    using Variant = std::variant<Core, Io, Secret, Input, NotReady>;
};

}  // namespace detail

class ServiceError : public types::ErrorVariant<detail::ServiceErrorAlternatives> {
  public:
    using ErrorVariant::ErrorVariant;

    // Every core error, and whatever converts into one, is carried unchanged.
    ServiceError(core::engine::CoreError e) : ErrorVariant(Core{std::move(e)}) {}
    template <class V>
    requires core::engine::CoreError::kIsAlternative<std::remove_cvref_t<V>> ServiceError(V&& v)
        : ServiceError(core::engine::CoreError(std::forward<V>(v))) {}
    ServiceError(const store::StoreError& e) : ServiceError(core::engine::CoreError(e)) {}
    ServiceError(store::SqliteError e) : ServiceError(core::engine::CoreError(std::move(e))) {}
    // The secret store's two kinds of failure.
    ServiceError(const oplog::SecretError& e);

    static ServiceError input(std::string field, std::string msg_id) {
        return Input{std::move(field), std::move(msg_id)};
    }

    // The English text (`svc_error_display`).
    std::string message() const;
};

// "io: ...", "secret store: ...", "field: msg-id", "not ready", or the core error's own text.
std::string svc_error_display(const ServiceError& error);

// `Io` with the operating system's message followed by its error number.
ServiceError svc_error_msg(const std::error_code& error);

// `svc_error_msg` of the failed operation's message, prefixed with what was being done (never
// with a secret value).
ServiceError svc_io_error(std::string_view what, int os_code);

}  // namespace vilo::services
