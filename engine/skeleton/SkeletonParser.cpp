/*
 * Turns JSON text into armatures in one top-down pass, checking each value before it is stored.
 * The reader goes from file to armature, then to its parts, then to its movements with their
 * tracks and keyframes; parts come first because tracks refer to them by name and start from their
 * pictures. Names and paths become indices on the way: a track holds a part index, a pose a
 * picture index. The first failure records a message and false travels back up through the
 * callers, so the result is handed over only once the whole file has passed.
 */
#include "engine/skeleton/SkeletonParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

using Json = nlohmann::json;

// The counts apply per container: armatures per file, parts and movements per armature, keyframes
// per track. They also keep the casts from size_t to int below within range.
constexpr size_t kMaxArmatures = 64;
constexpr size_t kMaxParts = 256;
constexpr size_t kMaxMovements = 64;
constexpr size_t kMaxKeyframes = 4096;
constexpr size_t kMaxNameBytes = 128;
constexpr size_t kMaxPictureBytes = 512;
// Fits an int, so the casts of frame numbers in readMovement lose nothing.
constexpr std::int64_t kMaxFrames = 1000000;
constexpr double kMaxCoordinate = 100000.0;
constexpr double kMaxScale = 1000.0;

// Walks one file; the first broken rule sets m_error and every caller returns false from there.
class Reader {
public:
    // The string must outlive the reader and be empty at the start, since fail() writes only into
    // an empty one.
    explicit Reader(std::string& error) : m_error(error) {}

    // Fills `out` as armatures pass, so after false it may hold the first few of them;
    // parseSkeletonData passes a local and drops it.
    bool readFile(const Json& root, SkeletonFileData& out) {
        if (!root.is_object()) return fail("the top level is not an object");
        const Json* format = member(root, "format");
        if (!format || !format->is_string() || format->get_ref<const std::string&>() != "marovane-skeleton")
            return fail("\"format\" is not \"marovane-skeleton\"");
        std::int64_t version = 0;
        // The wide range lets a version such as 2 through to the next check, which names it in the
        // message. A negative one stops here as out of range.
        if (!readInteger(root, "version", version, true, 0, 0, INT64_MAX)) return false;
        if (version != 1) return fail("unsupported version " + std::to_string(version));
        std::int64_t frameRate = 60;
        // Absent or written, the only rate accepted is 60, because SkeletonPlayback converts
        // seconds to frames with that constant and does not look at this field.
        if (!readInteger(root, "frameRate", frameRate, false, 60, 60, 60)) return false;
        out.frameRate = static_cast<int>(frameRate);

        const Json* armatures = member(root, "armatures");
        if (!armatures || !armatures->is_array()) return fail("\"armatures\" is not an array");
        if (armatures->empty() || armatures->size() > kMaxArmatures)
            return fail("\"armatures\" must hold 1 to " + std::to_string(kMaxArmatures) + " entries");
        std::unordered_set<std::string> names;
        for (const Json& a : *armatures) {
            SkeletonArmature armature;
            if (!readArmature(a, armature)) return false;
            if (!names.insert(armature.name).second) return fail("armature \"" + armature.name + "\" is defined twice");
            out.armatures.push_back(std::move(armature));
        }
        return true;
    }

private:
    // Returns false so that a check can end with `return fail(...)`. The message carries the
    // armature's name once that has been read.
    bool fail(const std::string& message) {
        if (m_error.empty()) m_error = m_context.empty() ? message : m_context + ": " + message;
        return false;
    }

    // Null means the key is absent. A key written with a JSON null is still found, so an optional
    // field set to null fails its type check instead of taking the default.
    static const Json* member(const Json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    bool readName(const Json& object, const char* key, std::string& out) {
        const Json* value = member(object, key);
        if (!value || !value->is_string()) return fail(std::string("\"") + key + "\" is not a string");
        out = value->get<std::string>();
        // Counted in bytes, not characters: 64 two-byte UTF-8 letters just fit.
        if (out.empty() || out.size() > kMaxNameBytes)
            return fail(std::string("\"") + key + "\" must be 1 to " + std::to_string(kMaxNameBytes) + " bytes");
        return true;
    }

    // A path below the data file's folder: relative, no "..", no empty or "." components.
    bool readPicture(const Json& value, std::string& out) {
        if (!value.is_string()) return fail("\"picture\" is not a string");
        out = value.get<std::string>();
        if (out.empty() || out.size() > kMaxPictureBytes) return fail("\"picture\" has a bad length");
        // A backslash separates folders on some platforms and a zero byte ends a C string, so
        // either could make the path opened differ from the path checked.
        if (out.front() == '/' || out.find('\\') != std::string::npos || out.find('\0') != std::string::npos)
            return fail("picture \"" + out + "\" is not a relative path");
        size_t start = 0;
        // The comparison includes the size so that a trailing slash is caught. For "a/" the first
        // turn accepts "a" and sets start to 2, equal to the size; the second finds an empty
        // component and fails. For "a/b.png" start ends at 8, past the size of 7.
        while (start <= out.size()) {
            size_t end = out.find('/', start);
            if (end == std::string::npos) end = out.size();
            const std::string_view component(out.data() + start, end - start);
            if (component.empty() || component == "." || component == "..")
                return fail("picture \"" + out + "\" leaves its folder or has an empty component");
            start = end + 1;
        }
        return true;
    }

    // An absent optional field takes the fallback without a range check. A present one must be
    // written as an integer: 3.0 is a floating-point value to the library and is refused.
    bool readInteger(const Json& object, const char* key, std::int64_t& out, bool required, std::int64_t fallback,
                     std::int64_t low, std::int64_t high) {
        const Json* value = member(object, key);
        if (!value) {
            if (required) return fail(std::string("\"") + key + "\" is missing");
            out = fallback;
            return true;
        }
        // The library keeps non-negative literals as unsigned, and is_number_integer() is true for
        // those too, so this test comes first. Without the check against INT64_MAX, a value of
        // 2^63 would turn negative in the cast.
        if (value->is_number_unsigned()) {
            const std::uint64_t u = value->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT64_MAX)) return fail(std::string("\"") + key + "\" is out of range");
            out = static_cast<std::int64_t>(u);
        } else if (value->is_number_integer()) {
            out = value->get<std::int64_t>();
        } else {
            return fail(std::string("\"") + key + "\" is not an integer");
        }
        if (out < low || out > high) return fail(std::string("\"") + key + "\" is out of range");
        return true;
    }

    // Accepts integers as well as fractions. The range is checked in double precision before
    // narrowing, and `out` is untouched on failure.
    bool readNumber(const Json& object, const char* key, float& out, double fallback, double low, double high) {
        const Json* value = member(object, key);
        double d = fallback;
        if (value) {
            if (!value->is_number()) return fail(std::string("\"") + key + "\" is not a number");
            d = value->get<double>();
        }
        // Both comparisons are false for a NaN, so the range alone would let it through.
        if (!std::isfinite(d) || d < low || d > high) return fail(std::string("\"") + key + "\" is out of range");
        out = static_cast<float>(d);
        return true;
    }

    // Missing fields take neutral values, not those of the previous keyframe or the rest pose: a
    // keyframe giving only x has y 0, scale 1 and full opacity. The picture index is left for the
    // caller to set.
    bool readPose(const Json& object, SkeletonPose& pose) {
        std::int64_t opacity = 255;
        if (!readNumber(object, "x", pose.x, 0.0, -kMaxCoordinate, kMaxCoordinate) ||
            !readNumber(object, "y", pose.y, 0.0, -kMaxCoordinate, kMaxCoordinate) ||
            !readNumber(object, "scaleX", pose.scaleX, 1.0, 0.0, kMaxScale) ||
            !readNumber(object, "scaleY", pose.scaleY, 1.0, 0.0, kMaxScale) ||
            !readInteger(object, "opacity", opacity, false, 255, 0, 255))
            return false;
        pose.opacity = static_cast<float>(opacity);
        return true;
    }

    // Stores each path once per armature: "a.png", "b.png", "a.png" return 0, 1, 0. emplace leaves
    // an existing entry alone, so a repeated path gets its first index back.
    int internPicture(SkeletonArmature& armature, const std::string& path) {
        auto [it, added] = m_pictureIndex.emplace(path, static_cast<int>(armature.pictures.size()));
        if (added) armature.pictures.push_back(path);
        return it->second;
    }

    bool readArmature(const Json& a, SkeletonArmature& armature) {
        // Cleared before anything can fail, or an error ahead of the name would be blamed on the
        // previous armature.
        m_context.clear();
        if (!a.is_object()) return fail("an armature is not an object");
        if (!readName(a, "name", armature.name)) return false;
        m_context = "armature \"" + armature.name + "\"";
        // Indices count within one armature's picture list; entries left from the previous
        // armature would point into the wrong list.
        m_pictureIndex.clear();

        const Json* parts = member(a, "parts");
        if (!parts || !parts->is_array()) return fail("\"parts\" is not an array");
        if (parts->empty() || parts->size() > kMaxParts)
            return fail("\"parts\" must hold 1 to " + std::to_string(kMaxParts) + " entries");
        std::unordered_map<std::string, int> partIndex;
        for (const Json& p : *parts) {
            if (!p.is_object()) return fail("a part is not an object");
            SkeletonPart part;
            if (!readName(p, "name", part.name)) return false;
            const Json* picture = member(p, "picture");
            if (!picture) return fail("part \"" + part.name + "\" has no picture");
            std::string path;
            if (!readPicture(*picture, path)) return false;
            std::int64_t z = 0;
            if (!readInteger(p, "z", z, false, 0, -100000, 100000)) return false;
            part.z = static_cast<int>(z);
            if (!readPose(p, part.rest)) return false;
            part.rest.picture = internPicture(armature, path);
            // The index is the place the part takes in the push_back below, so the insert has to
            // come first. Duplicates are refused because tracks find their part by name alone.
            if (!partIndex.emplace(part.name, static_cast<int>(armature.parts.size())).second)
                return fail("part \"" + part.name + "\" is defined twice");
            armature.parts.push_back(std::move(part));
        }
        // Sorts indices and leaves the parts in place, since partIndex and the tracks refer to
        // their positions. The stable sort keeps file order for equal z: z values 5, 0, 5 give the
        // order 1, 0, 2.
        armature.drawOrder.resize(armature.parts.size());
        for (size_t i = 0; i < armature.drawOrder.size(); ++i) armature.drawOrder[i] = static_cast<int>(i);
        std::stable_sort(armature.drawOrder.begin(), armature.drawOrder.end(), [&](int l, int r) {
            return armature.parts[static_cast<size_t>(l)].z < armature.parts[static_cast<size_t>(r)].z;
        });

        const Json* movements = member(a, "movements");
        // An armature without movements is valid; it can only show its rest pose.
        if (!movements) return true;
        if (!movements->is_array()) return fail("\"movements\" is not an array");
        if (movements->size() > kMaxMovements)
            return fail("\"movements\" holds more than " + std::to_string(kMaxMovements) + " entries");
        std::unordered_set<std::string> movementNames;
        for (const Json& m : *movements) {
            SkeletonMovement movement;
            if (!readMovement(m, armature, partIndex, movement)) return false;
            if (!movementNames.insert(movement.name).second)
                return fail("movement \"" + movement.name + "\" is defined twice");
            armature.movements.push_back(std::move(movement));
        }
        return true;
    }

    // Needs the complete part list, both to resolve track names and to size trackOfPart. The
    // armature is not const because a keyframe can add pictures to it.
    bool readMovement(const Json& m, SkeletonArmature& armature, const std::unordered_map<std::string, int>& partIndex,
                      SkeletonMovement& movement) {
        if (!m.is_object()) return fail("a movement is not an object");
        if (!readName(m, "name", movement.name)) return false;
        std::int64_t frames = 0;
        std::int64_t blendFrames = 0;
        // At least one frame is required: playback divides by the length when a loop wraps.
        if (!readInteger(m, "frames", frames, true, 0, 1, kMaxFrames) ||
            !readInteger(m, "blendFrames", blendFrames, false, 0, 0, kMaxFrames))
            return false;
        movement.frames = static_cast<int>(frames);
        movement.blendFrames = static_cast<int>(blendFrames);
        if (const Json* loop = member(m, "loop")) {
            if (!loop->is_boolean()) return fail("\"loop\" of movement \"" + movement.name + "\" is not a boolean");
            movement.loop = loop->get<bool>();
        }
        // -1 marks a part that has no track in this movement.
        movement.trackOfPart.assign(armature.parts.size(), -1);

        const Json* tracks = member(m, "tracks");
        if (!tracks) return true;
        if (!tracks->is_object()) return fail("\"tracks\" of movement \"" + movement.name + "\" is not an object");
        // A parsed JSON object holds each key once and part names are unique, so a part gets at
        // most one track per movement.
        for (auto it = tracks->begin(); it != tracks->end(); ++it) {
            auto part = partIndex.find(it.key());
            if (part == partIndex.end())
                return fail("movement \"" + movement.name + "\" has a track for unknown part \"" + it.key() + "\"");
            const Json& keys = it.value();
            if (!keys.is_array() || keys.empty() || keys.size() > kMaxKeyframes)
                return fail("track \"" + it.key() + "\" must be an array of 1 to " + std::to_string(kMaxKeyframes) +
                            " keyframes");
            SkeletonTrack track;
            track.part = part->second;
            // The picture carries over from key to key, unlike the other pose fields. With rest
            // picture 0 and a swap to picture 1 on the second of three keys, the keys get 0, 1, 1.
            int picture = armature.parts[static_cast<size_t>(track.part)].rest.picture;
            for (const Json& k : keys) {
                if (!k.is_object()) return fail("a keyframe of track \"" + it.key() + "\" is not an object");
                SkeletonKeyframe key;
                std::int64_t frame = 0;
                // The last frame is included: a movement of 30 frames takes keys from 0 to 30, and
                // a non-looping one comes to rest at 30.
                if (!readInteger(k, "frame", frame, true, 0, 0, frames)) return false;
                key.frame = static_cast<int>(frame);
                // Equal frames are refused too, so neighbouring keys lie at least one frame apart.
                if (!track.keys.empty() && key.frame <= track.keys.back().frame)
                    return fail("keyframes of track \"" + it.key() + "\" are not in increasing frame order");
                if (!readPose(k, key.pose)) return false;
                if (const Json* swap = member(k, "picture")) {
                    std::string path;
                    if (!readPicture(*swap, path)) return false;
                    picture = internPicture(armature, path);
                }
                key.pose.picture = picture;
                track.keys.push_back(key);
            }
            // Taken before the push_back, when the size is still the index the new track will
            // have.
            movement.trackOfPart[static_cast<size_t>(track.part)] = static_cast<int>(movement.tracks.size());
            movement.tracks.push_back(std::move(track));
        }
        return true;
    }

    std::string& m_error;
    // Prefix for messages; empty while no armature name has been read.
    std::string m_context;
    std::unordered_map<std::string, int> m_pictureIndex;
};

}  // namespace

bool parseSkeletonData(std::string_view text, SkeletonFileData& out, std::string& error) {
    // Emptied up front, so the early returns below leave nothing from an earlier call in it.
    out = SkeletonFileData{};
    error.clear();
    if (text.size() > kMaxSkeletonFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxSkeletonFileBytes) + " bytes";
        return false;
    }
    try {
        // With exceptions off, malformed text gives a discarded value, which the next check turns
        // into an ordinary error.
        const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded()) {
            error = "not valid JSON";
            return false;
        }
        SkeletonFileData data;
        Reader reader(error);
        if (!reader.readFile(root, data)) return false;
        // The only place where parsed data reaches the caller, after the whole file has passed.
        out = std::move(data);
        return true;
    } catch (const std::exception& e) {
        // The reader checks every type before reading it; this only guards against running out of memory.
        error = std::string("cannot read: ") + e.what();
        out = SkeletonFileData{};
        return false;
    }
}

}  // namespace engine
