/*
 * Plays the window system for tests without showing anything: boxes and dialogs are answered from
 * what the test has set up. showBox goes through messageBox unless answersLater is set, and each
 * box is recorded once on either path. Dialogs all run through runDialog, which finishes before it
 * returns.
 */
#include "tests/support/fake_platform.h"


namespace zandrix::testing {

FakePlatform::FakePlatform() = default;

FakePlatform::~FakePlatform() = default;

bool FakePlatform::createMainWindow(std::string_view, int, int, platform::WindowProcedure proc) {
  procedure = std::move(proc);
  return true;
}

// Delivers Destroy before returning; without a procedure it does nothing.
void FakePlatform::destroyMainWindow() {
  if (procedure) procedure(platform::Message{platform::MessageType::Destroy, 0, 0});
}

std::optional<platform::BoxAnswer> FakePlatform::showBox(std::string_view text,
                                                        std::string_view caption,
                                                        platform::BoxButtons buttons) {
  if (!answersLater) return messageBox(text, caption, buttons);
  boxes.push_back({std::string(text), std::string(caption), buttons});
  return std::nullopt;
}

platform::BoxAnswer FakePlatform::messageBox(std::string_view text, std::string_view caption,
                                             platform::BoxButtons buttons) {
  boxes.push_back({std::string(text), std::string(caption), buttons});
  // The box is already recorded and its answer not yet chosen, so the hook can inspect
  // boxes.back() and still queue an answer for it.
  if (whileBoxOpen) whileBoxOpen();
  if (!answers.empty()) {
    platform::BoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return buttons == platform::BoxButtons::Ok ? platform::BoxAnswer::Ok : platform::BoxAnswer::Yes;
}

int FakePlatform::runDialog(const platform::DialogTemplate& dialog,
                            platform::DialogProcedure& proc) {
  FakeDialogHandle handle;
  proc.onInit(handle);
  // The driver's return value is the result, whatever endResult holds; the handle dies with this
  // call.
  if (dialogDriver) return dialogDriver(dialog, proc, handle);
  // If the procedure does not end the dialog on cancel, the result stays 0.
  proc.onCommand(handle, platform::IdCancel);
  return handle.endResult;
}

int FakePlatform::runDialogWindow(const platform::DialogTemplate& dialog,
                                  platform::DialogProcedure& proc, const platform::Bitmap*) {
  return runDialog(dialog, proc);
}

bool FakeDialogHandle::isChecked(int id) const {
  auto it = checks.find(id);
  return it != checks.end() && it->second;
}

std::string FakeDialogHandle::text(int id, size_t maxChars) const {
  auto it = texts.find(id);
  if (it == texts.end()) return {};
  return it->second.substr(0, maxChars);
}

}  // namespace zandrix::testing
