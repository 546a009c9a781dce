// The diagnostics upload worker.

#include "vilo-services/diagnostics/diagnostics_upload.h"

#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "vilo-services/lib/paths.h"

namespace vilo::services::diagnostics {

namespace {

DiagnosticsUploadResult upload(const DiagnosticsUploadJob& job) {
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = read_whole_file(job.bundle_path);
    } catch (const std::exception& e) {
        spdlog::warn("diagnostics bundle unreadable: {}", e.what());
    }
    if (!bytes) {
        return std::unexpected(std::string(kDiagnosticsReadError));
    }
    UpdateServerClient::UploadOutcome outcome = UpdateServerClient::Failed{};
    try {
        outcome = job.uploader->upload_diagnostics(*bytes);
    } catch (const std::exception& e) {
        outcome = UpdateServerClient::Failed{e.what()};
    }
    if (const auto* uploaded = std::get_if<UpdateServerClient::Uploaded>(&outcome)) {
        return std::optional<std::string>(uploaded->answer);
    }
    if (std::holds_alternative<UpdateServerClient::NotSent>(outcome)) {
        return std::optional<std::string>();
    }
    spdlog::warn("diagnostics upload refused: {}",
                 std::get<UpdateServerClient::Failed>(outcome).error);
    return std::unexpected(std::string(kDiagnosticsRefusedError));
}

}  // namespace

void upload_diagnostics_bundle(DiagnosticsUploadJob job) {
    DiagnosticsUploadResult result = upload(job);
    if (job.reply) {
        job.reply(std::move(result));
    }
}

std::jthread start_diagnostics_upload(DiagnosticsUploadJob job) {
    return std::jthread(
        [job = std::move(job)]() mutable { upload_diagnostics_bundle(std::move(job)); });
}

}  // namespace vilo::services::diagnostics
