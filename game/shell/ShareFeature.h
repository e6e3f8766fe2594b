// The share feature of the title and the result screen: saves the share picture into the writable
// folder and, one second later, opens the Java side's share dialog with the teaser and the share
// links. The screens keep their own guard flags; this holds no scene alive.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}  // namespace engine

class ShareFeature {
public:
    ShareFeature() = delete;

    // Two lines, each ending in a line feed.
    static constexpr const char* kTeaser =
        "全てがうまくいかない人生。\n"
        "自殺を心に決めたおじさんに待ち受ける壮絶すぎる展開とは・・・！？\n";
    static constexpr const char* kPicture = "back/Twitter.png";

    // The teaser followed by the share-link text as it stands now.
    static std::string shareText();

    // A press that passed its screen's guard: writes the share picture as an RGB PNG to the
    // writable folder under fileName (playing the button sound in between) and, when that worked,
    // queues on the scene a one-second delay and then the dialog, after which whenDone runs.
    // False when the picture could not be saved: nothing is queued and whenDone never runs.
    // The queued step is an action of the scene, so it goes with the scene when that is left.
    [[nodiscard]] static bool saveAndQueueDialog(engine::Node* scene, const std::string& fileName,
                                                 std::function<void()> whenDone);
};
