// ServiceError texts and conversions.

#include "vilo-services/lib/service_error.h"

#include "vilo-types/debug_text.h"

namespace vilo::services {

namespace detail {

using A = ServiceErrorAlternatives;
using types::debug_quoted;
using types::DebugForm;

void A::Core::debug(DebugForm& out) const {
    out.item(error.debug());
}
void A::Io::debug(DebugForm& out) const {
    out.item(debug_quoted(text));
}
void A::Secret::debug(DebugForm& out) const {
    out.item(debug_quoted(text));
}
void A::Input::debug(DebugForm& out) const {
    out.field("field", debug_quoted(field)).field("msg_id", debug_quoted(msg_id));
}

}  // namespace detail

namespace {

ServiceError::Variant from_secret(const oplog::SecretError& e) {
    if (e.kind == oplog::SecretError::Kind::Secret) {
        return ServiceError::Secret{e.text};
    }
    return ServiceError::Io{e.text};
}

}  // namespace

ServiceError::ServiceError(const oplog::SecretError& e) : ErrorVariant(from_secret(e)) {}

std::string ServiceError::message() const {
    return std::visit(types::Overloaded{
                          [](const Core& e) { return e.error.message(); },
                          [](const Io& e) { return "io: " + e.text; },
                          [](const Secret& e) { return "secret store: " + e.text; },
                          [](const Input& e) { return e.field + ": " + e.msg_id; },
                          [](const NotReady&) -> std::string { return "not ready"; },
                      },
                      value());
}

std::string svc_error_display(const ServiceError& error) {
    return error.message();
}

ServiceError svc_error_msg(const std::error_code& error) {
    return ServiceError::Io{error.message() + " (os error " + std::to_string(error.value()) + ")"};
}

ServiceError svc_io_error(std::string_view what, int os_code) {
    auto io = svc_error_msg(std::error_code(os_code, std::generic_category()));
    return ServiceError::Io{std::string(what) + ": " + io.get_if<ServiceError::Io>()->text};
}

}  // namespace vilo::services
