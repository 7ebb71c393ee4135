#include "core/form/LongWork.h"

#include "platform/PathText.h"

LongWork::LongWork(Progress* progress, const std::string& title) : progress_(progress) {
    if (progress_ != nullptr) {
        progress_->start(title);
    }
}

LongWork::~LongWork() {
    if (progress_ != nullptr) {
        progress_->finish();
    }
}

void LongWork::step(std::size_t done, std::size_t total, std::string_view path) {
    if (progress_ == nullptr) {
        return;
    }
    // The folder is what a user recognises; the file changes too fast to read.
    if (!progress_->update(done, total, platform::folderOf(path))) {
        throw WorkCancelled{};
    }
}
