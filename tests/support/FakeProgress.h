#pragma once

#include "core/services/Progress.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

/// Progress that records what it was told and cancels when a test says so: long work in
/// tests, where no dialog can be shown.
class FakeProgress final : public Progress {
public:
    struct Update {
        std::size_t done;
        std::size_t total;
        std::string folder;
    };

    /// Answers "cancel" from the given update on (1 is the first); 0 never cancels.
    void cancelAtUpdate(std::size_t number) { cancelAt_ = number; }

    void start(const std::string& title) override {
        titles.push_back(title);
        ++open;
    }
    bool update(std::size_t done, std::size_t total, std::string_view folder) override {
        updates.push_back({done, total, std::string(folder)});
        if (onUpdate) {
            onUpdate(updates.back());
        }
        return cancelAt_ == 0 || updates.size() < cancelAt_;
    }
    void finish() override { --open; }

    std::vector<std::string> titles;
    std::vector<Update> updates;
    /// Operations started and not yet finished.
    int open = 0;
    std::function<void(const Update&)> onUpdate;

private:
    std::size_t cancelAt_ = 0;
};
