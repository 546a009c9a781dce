// The diagnostics upload worker: sends a saved diagnostics bundle to the update server.
//
// The diagnostics screen starts the worker on a thread of its own with the bundle's path,
// the service layer's update-server client and the reply channel of its task. The worker
// reads the file whole and hands the bytes to the client; it writes nothing to the
// database. Every failure reaches the screen as one of two message keys; neither the
// operating system's error nor the server's is passed on.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace vilo::services::diagnostics {

inline constexpr std::string_view kDiagnosticsReadError = "adm-err-diagnostics-read";
inline constexpr std::string_view kDiagnosticsRefusedError = "adm-err-diagnostics-refused";

// The service layer's client of the program's update server, as far as diagnostics go.
class UpdateServerClient {
  public:
    struct Uploaded {
        std::string answer;
    };
    struct NotSent {};
    struct Failed {
        std::string error;
    };
    using UploadOutcome = std::variant<Uploaded, NotSent, Failed>;

    virtual ~UpdateServerClient() = default;
    // Sends the bytes in one request; blocks while it talks to the server.
    virtual UploadOutcome upload_diagnostics(std::span<const std::uint8_t> bundle) = 0;
};

// Success with the server's answer, success with nothing (not sent), or a message key.
using DiagnosticsUploadResult = std::expected<std::optional<std::string>, std::string>;

struct DiagnosticsUploadJob {
    std::filesystem::path bundle_path;
    std::shared_ptr<UpdateServerClient> uploader;
    std::function<void(DiagnosticsUploadResult)> reply;
};

// The worker's body: reads the bundle, uploads it and answers on the job's reply channel.
void upload_diagnostics_bundle(DiagnosticsUploadJob job);

// Runs the worker on a new thread.
std::jthread start_diagnostics_upload(DiagnosticsUploadJob job);

}  // namespace vilo::services::diagnostics
