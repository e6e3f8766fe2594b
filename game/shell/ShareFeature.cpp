#include "game/shell/ShareFeature.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/media/Image.h"
#include "engine/scene/Node.h"
#include "engine/services/Files.h"
#include "game/shell/NativeLauncher.h"
#include "game/shell/SoundEffect.h"
#include "game/state/CommonItem.h"

namespace {
constexpr float kDialogDelaySeconds = 1.0f;
}  // namespace

std::string ShareFeature::shareText() {
    return std::string(kTeaser) + CommonItem::sharedCommonItem()->m_tweetLinkText;
}

bool ShareFeature::saveAndQueueDialog(engine::Node* scene, const std::string& fileName,
                                      std::function<void()> whenDone) {
    const std::string path = engine::Files::shared().writableDir() + fileName;
    engine::Image* picture = engine::Image::create();
    // A picture that fails to load leaves the image empty, and saving an empty image fails.
    static_cast<void>(picture->initWithImageFile(kPicture));
    sound_effect::play("sound/button.ogg");
    if (!picture->saveToFile(path, true))
        return false;

    // The delayed step: reads the share links when it runs, so links that arrive meanwhile count.
    auto composeTweet = [path, whenDone = std::move(whenDone)] {
        NativeLauncher::openTweetDialog(shareText().c_str(), path.c_str());
        whenDone();
    };
    scene->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kDialogDelaySeconds), engine::CallFunc::create(std::move(composeTweet))}));
    return true;
}
