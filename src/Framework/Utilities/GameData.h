#pragma once
// One object graph per file in the data folder, written and read whole. Storage problems come back as false
// (save) or the empty value (load); only a file that exists but cannot be read, and a file holding another
// type, reach the caller as exceptions. Main thread only; every call blocks until the file is written or
// read.
//
// A type is saved with cereal: it needs a serialize (or save/load) function, a default constructor, and a
// stable name that goes into the file and is checked on load:
//
//     struct Progress {
//         static constexpr std::string_view SaveTypeName = "Velmora.Progress";
//         int level = 0;
//         template <class Archive> void serialize(Archive& archive) { archive(level); }
//     };
//
// (or a specialisation of SaveTypeNameOf for a type that cannot be edited). Save and Load take either the
// value or a std::shared_ptr to it; both store the same bytes, so either form loads what the other saved.
// Shared pointers inside the graph keep their sharing; a cycle needs a std::weak_ptr for its back edge
// (shared_ptr would load, but never be freed). Polymorphic pointers need cereal's CEREAL_REGISTER_TYPE.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <cereal/types/memory.hpp>

#include "Framework/Utilities/SaveInputArchive.h"
#include "Framework/Utilities/SaveOutputArchive.h"

namespace Velmora::Utilities {

template <class T> struct SaveTypeNameOf { static constexpr std::string_view Value = T::SaveTypeName; };

class GameData {
public:
    GameData() = delete;

    // The data folder followed by one separator, so a plain name names a file directly inside it.
    static std::string GetDirectory();

    // False when the data cannot be serialised or the file cannot be written; either way an earlier save
    // under that name is left as it was.
    template <class T> static bool Save(const T& data, std::string_view fileName) {
        return SaveAtPath(data, GetDirectory() + std::string(fileName));
    }

    // The empty value (nullptr, or a default-constructed T) when nothing was saved under that name or the
    // file is damaged (which stays on disk). Throws std::system_error, naming the path, when the file exists
    // but cannot be read, and SaveTypeMismatch (a std::bad_cast) when it holds another type.
    template <class T> static T Load(std::string_view fileName) {
        return LoadAtPath<T>(GetDirectory() + std::string(fileName));
    }

private:
    template <class T> struct Root { using Type = T; };
    template <class T> struct Root<std::shared_ptr<T>> { using Type = std::remove_const_t<T>; };
    template <class T> using RootType = typename Root<T>::Type;
    template <class T> static constexpr bool IsSharedPointer = !std::is_same_v<RootType<T>, T>;

    template <class T> static bool SaveAtPath(const T& data, const std::string& pathFileName) {
        // Serialised into memory first: a failure here must not touch the file an earlier save wrote.
        std::string payload;
        try {
            SaveOutputArchive archive(payload);
            archive(AsRootPointer(data));
            archive.CheckCounts();
        } catch (...) {
            return false;
        }
        return WriteSaveFile(pathFileName, SaveTypeNameOf<RootType<T>>::Value, payload);
    }

    template <class T> static T LoadAtPath(const std::string& pathFileName) {
        std::string file;
        const std::optional<std::string_view> payload =
            ReadSaveFile(pathFileName, SaveTypeNameOf<RootType<T>>::Value, file);
        if (!payload) return T{};
        std::shared_ptr<RootType<T>> root;
        try {
            SaveInputArchive archive(*payload);
            archive(root);
            if (!archive.IsAtEnd()) return T{};
        } catch (...) {
            return T{};
        }
        if constexpr (IsSharedPointer<T>)
            return root;
        else
            return root ? T(std::move(*root)) : T{};
    }

    template <class T> static std::shared_ptr<const RootType<T>> AsRootPointer(const T& data) {
        if constexpr (IsSharedPointer<T>)
            return data;
        else
            return std::shared_ptr<const T>(std::shared_ptr<const T>(), &data); // borrowed, not owned
    }

    static bool WriteSaveFile(const std::string& pathFileName, std::string_view typeName,
                              std::string_view payload);
    // The payload (a view into `file`), or nothing when the file is missing or damaged.
    static std::optional<std::string_view> ReadSaveFile(const std::string& pathFileName,
                                                        std::string_view typeName, std::string& file);
};

} // namespace Velmora::Utilities
