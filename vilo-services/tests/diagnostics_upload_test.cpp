// The diagnostics upload worker.

#include "vilo-services/diagnostics/diagnostics_upload.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "vilo-types/tests/test_tools.h"

namespace vilo::services::diagnostics {
namespace {

class FakeUploader final : public UpdateServerClient {
  public:
    explicit FakeUploader(UploadOutcome outcome) : outcome_(std::move(outcome)) {}
    UploadOutcome upload_diagnostics(std::span<const std::uint8_t> bundle) override {
        ++calls;
        received.assign(bundle.begin(), bundle.end());
        return outcome_;
    }
    int calls = 0;
    std::vector<std::uint8_t> received;

  private:
    UploadOutcome outcome_;
};

std::filesystem::path temp_file(const test_tools::TempDir& dir, const std::string& name,
                                std::string_view contents) {
    const auto path = dir / name;
    test_tools::write_file(
        path, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
    return path;
}

DiagnosticsUploadResult run(const std::filesystem::path& path,
                            std::shared_ptr<FakeUploader> uploader) {
    std::optional<DiagnosticsUploadResult> answer;
    auto worker = start_diagnostics_upload(
        {path, uploader, [&](DiagnosticsUploadResult result) { answer = std::move(result); }});
    worker.join();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(std::unexpected(std::string("no answer")));
}

TEST(DiagnosticsUpload, OutcomesBecomeTheScreensAnswers) {
    const test_tools::TempDir dir;
    const auto bundle = temp_file(dir, "bundle", std::string_view("zip\0bytes", 9));
    const auto empty = temp_file(dir, "empty", "");
    struct Case {
        std::string name;
        std::filesystem::path path;
        UpdateServerClient::UploadOutcome outcome;
        DiagnosticsUploadResult want;
        int calls;
        std::size_t bytes_sent;
    };
    const std::vector<Case> cases = {
        {"uploaded", bundle, UpdateServerClient::Uploaded{"ticket 42"},
         std::optional<std::string>("ticket 42"), 1, 9},
        {"not sent", bundle, UpdateServerClient::NotSent{}, std::optional<std::string>(), 1, 9},
        {"refused", bundle, UpdateServerClient::Failed{"HTTP 500 from server"},
         std::unexpected(std::string("adm-err-diagnostics-refused")), 1, 9},
        {"empty bundle is sent as zero bytes", empty, UpdateServerClient::Uploaded{"ok"},
         std::optional<std::string>("ok"), 1, 0},
        {"missing bundle", bundle.string() + ".gone", UpdateServerClient::Uploaded{"never"},
         std::unexpected(std::string("adm-err-diagnostics-read")), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto uploader = std::make_shared<FakeUploader>(c.outcome);
        EXPECT_EQ(run(c.path, uploader), c.want);
        EXPECT_EQ(uploader->calls, c.calls);
        EXPECT_EQ(uploader->received.size(), c.bytes_sent);
    }
}

}  // namespace
}  // namespace vilo::services::diagnostics
