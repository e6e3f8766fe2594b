/*
 * Reads the shared sound flag on each call, so a flipped switch already counts for the next
 * effect.
 */
#include "game/shell/SoundEffect.h"

#include "engine/services/AudioPlayer.h"
#include "game/state/CommonItem.h"

namespace sound_effect {

void play(const std::string& path) {
    if (CommonItem::sharedCommonItem()->m_isSoundOff != 0)
        return;
    static_cast<void>(engine::AudioPlayer::shared().playEffect(path, false, 1.0f, 0.0f, 1.0f));
}

}  // namespace sound_effect
