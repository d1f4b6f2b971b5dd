#pragma once
// The real file system with a fault switch: it records every step that changes the disk, can make one step
// fail, and can simulate a crash (an exception nobody catches) after a given number of steps.
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Storage/PosixFileSystem.h"

namespace Engine::Testing {

struct SimulatedCrash {};

class FaultyFileSystem : public PosixFileSystem {
public:
    // Steps are counted from 0 over WriteNewFile, SyncFile, Rename, SyncDirectory, Remove, CreateDirectories.
    std::optional<int> crashBeforeStep;
    std::optional<int> failStep;
    // Fails every call of the named operation ("Rename", ..., and "ReadFile", which is not a counted step).
    std::string failOperation;
    // The errno an injected failure reports.
    int failErrorNumber = EIO;
    std::vector<std::string> steps;

    FileStatus WriteNewFile(const std::filesystem::path& path, std::string_view bytes) override {
        if (IsCrashDue()) {
            // The process dies mid-write: half the bytes reach the file.
            PosixFileSystem::WriteNewFile(path, bytes.substr(0, bytes.size() / 2));
            throw SimulatedCrash{};
        }
        if (auto fault = Step("WriteNewFile", path)) return *fault;
        return PosixFileSystem::WriteNewFile(path, bytes);
    }
    FileStatus ReadFile(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes) override {
        if (failOperation == "ReadFile") return Injected("ReadFile");
        return PosixFileSystem::ReadFile(path, bytes, maxBytes);
    }
    FileStatus SyncFile(const std::filesystem::path& path) override {
        CrashIfDue();
        if (auto fault = Step("SyncFile", path)) return *fault;
        return PosixFileSystem::SyncFile(path);
    }
    FileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        CrashIfDue();
        if (auto fault = Step("Rename", from.filename().string() + " -> " + to.filename().string()))
            return *fault;
        return PosixFileSystem::Rename(from, to);
    }
    FileStatus SyncDirectory(const std::filesystem::path& folder) override {
        CrashIfDue();
        if (auto fault = Step("SyncDirectory", folder)) return *fault;
        return PosixFileSystem::SyncDirectory(folder);
    }
    FileStatus Remove(const std::filesystem::path& path) override {
        CrashIfDue();
        if (auto fault = Step("Remove", path)) return *fault;
        return PosixFileSystem::Remove(path);
    }
    FileStatus CreateDirectories(const std::filesystem::path& folder) override {
        CrashIfDue();
        if (auto fault = Step("CreateDirectories", folder)) return *fault;
        return PosixFileSystem::CreateDirectories(folder);
    }

private:
    bool IsCrashDue() const { return crashBeforeStep && static_cast<int>(steps.size()) >= *crashBeforeStep; }
    void CrashIfDue() const {
        if (IsCrashDue()) throw SimulatedCrash{};
    }
    std::optional<FileStatus> Step(const std::string& operation, const std::filesystem::path& subject) {
        const int index = static_cast<int>(steps.size());
        steps.push_back(operation + " " + subject.filename().string());
        if (failStep == index || failOperation == operation) return Injected(operation);
        return std::nullopt;
    }
    FileStatus Injected(const std::string& operation) const {
        return FileStatus::Failure(failErrorNumber, "injected failure in " + operation);
    }
};

} // namespace Engine::Testing
