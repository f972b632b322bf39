/*
 * Shows a level's combo count through armatures set up from the UI configuration. build has to run
 * first: it fills labels_ and effects_ in configuration order, and the later searches rely on that
 * order being by rising number. Each gameComb call then stores the count and goes through both
 * lists. A label animation restarts at every call that picks one, while the shown flag keeps an
 * ordinary effect from restarting as the count goes on.
 */
#include "level/ComboDisplay.h"

#include <cstdio>

#include "data/UiConfig.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/armature/Bone.h"
#include "engine/render/LabelAtlas.h"
#include "engine/scene/Director.h"
#include "shell/qam_SoundControl.h"

namespace {

std::string countText(int count, const std::string& suffix) {
    // Room for a 32-bit int: -2147483648 takes 11 characters and the terminator one more.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);
    return digits + suffix;
}

engine::Vec2 screenPoint(float fx, float fy) {
    // Takes fractions of the visible size: 0.5 and 0.25 on an 800 by 600 view give (400, 150).
    const engine::Size& visible = engine::Director::getInstance().getVisibleSize();
    return {visible.width * fx, visible.height * fy};
}

}  // namespace

int ComboDisplay::pickLabel(const std::vector<int>& numbers, int count) {
    if (numbers.empty() || count < numbers.front()) return -1;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // With numbers 3, 5, 10 a count of 2 gives -1, 4 gives index 1, and 12 passes them all and
        // gets index 2.
        if (numbers[i] >= count) return static_cast<int>(i);
    }
    return static_cast<int>(numbers.size()) - 1;
}

void ComboDisplay::build(const UiConfig& config, engine::Node* controller, engine::Node* beneath) {
    labels_.clear();
    effects_.clear();
    for (const COMBOARM& file : config.ComboArm) {
        engine::ArmatureDataCache::getInstance().addArmatureFile(file.armpath);
    }
    for (const COMBOFONTPARAM& p : config.ComboFontParam) {
        COMBOFONTWITHHIT entry;
        entry.num = p.num;
        entry.displayname = p.displayname;
        entry.addstr = p.addstr;
        entry.armature = engine::Armature::create(p.armname);
        for (const COMBOFONT& font : config.ComboFont) {
            // Only the first font with a matching th is tried; the break below ends the search
            // even when no label came of it.
            if (font.th != p.th) continue;
            engine::Bone* bone = entry.armature ? entry.armature->getBone(p.exchangebone) : nullptr;
            engine::LabelAtlas* label =
                bone ? engine::LabelAtlas::create(countText(p.num, p.addstr), font.picpath, font.width,
                                                  font.heigh, '0')
                     : nullptr;
            if (label) {
                label->setScale(p.scalx, p.scaly);
                label->setAnchorPoint({0.5f, 0.5f});
                const engine::Size& size = bone->getContentSize();
                label->setPosition(size.width / 2, size.height / 2);
                label->setRotation(90);
                // entry.label is set only once the bone has taken the label and switched to it;
                // otherwise it stays null and updateLabels skips the text.
                if (bone->addDisplay(label, 0) && bone->changeDisplayWithIndex(0)) entry.label = label;
            }
            break;
        }
        if (entry.armature) {
            entry.armature->setPosition(screenPoint(p.persetx, p.persety));
            controller->addChild(entry.armature.get());
        }
        // Pushed even without an armature, so the entry's number still takes its place in the
        // search; updateLabels then shows nothing for it.
        labels_.push_back(std::move(entry));
    }
    for (const COMBOARMPARAM& q : config.ComboArmParam) {
        COMBOARMWITHHIT entry;
        entry.num = q.num;
        entry.current = q.current;
        entry.displayname = q.displayname;
        entry.armature = engine::Armature::create(q.armname);
        if (entry.armature) {
            entry.armature->setPosition(screenPoint(q.persetx, q.persety));
            // The pop effect must be tested first, since it is itself a "current" effect and would
            // otherwise go into `beneath` without its z-order.
            if (q.current && q.armname == kPopEffect) {
                controller->addChild(entry.armature.get(), kPopEffectZOrder);
            } else if (q.current && beneath) {
                beneath->addChild(entry.armature.get());
            } else {
                controller->addChild(entry.armature.get());
            }
            playAdd(entry);
        }
        effects_.push_back(std::move(entry));
    }
}

void ComboDisplay::gameComb(int count) {
    count_ = count;
    // Equality, so a combo growing past 5 does not play the sound again.
    if (count == 5) qam_SoundControl::sharedSoundControl()->playEffect("5combo");
    updateLabels(count);
    updateEffects(count);
}

void ComboDisplay::updateLabels(int count) {
    std::vector<int> numbers;
    numbers.reserve(labels_.size());
    for (const COMBOFONTWITHHIT& entry : labels_) numbers.push_back(entry.num);
    const int picked = pickLabel(numbers, count);
    if (picked < 0) return;
    COMBOFONTWITHHIT& entry = labels_[static_cast<std::size_t>(picked)];
    if (!entry.armature) return;
    // The text carries the real count, not the entry's number: with entries 3 and 5, a count of 4
    // plays entry 5 and reads 4 plus addstr.
    if (entry.label) entry.label->setString(countText(count, entry.addstr));
    entry.armature->getAnimation()->stop();
    entry.armature->getAnimation()->play(entry.displayname);
}

void ComboDisplay::playAdd(COMBOARMWITHHIT& entry) {
    if (!entry.armature) return;
    entry.armature->getAnimation()->stop();
    entry.armature->getAnimation()->play(entry.armature->getArmatureName() + "_add");
    entry.playing = true;
}

void ComboDisplay::playOwn(COMBOARMWITHHIT& entry) {
    if (!entry.armature) return;
    entry.armature->getAnimation()->stop();
    entry.playing = false;
    entry.armature->getAnimation()->play(entry.displayname);
}

void ComboDisplay::updateEffects(int count) {
    if (effects_.empty()) return;
    // Below the first number every shown effect goes back to its "_add" animation; those not shown
    // are left undisturbed.
    if (count < effects_.front().num) {
        for (COMBOARMWITHHIT& entry : effects_) {
            if (!entry.shown) continue;
            entry.shown = false;
            playAdd(entry);
        }
        return;
    }
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        COMBOARMWITHHIT& entry = effects_[i];
        if (entry.current) {
            if (count == entry.num && !entry.shown) {
                playOwn(entry);
            } else if (count != entry.num && entry.shown) {
                entry.shown = false;
                playAdd(entry);
            }
            continue;
        }
        const bool last = i + 1 == effects_.size();
        // Ordinary entries cover the counts up to their number: with 3 and 6, a count of 4 passes
        // 3 and stops at 6, and 9 also stops at 6 as the last in the list.
        if (count > entry.num && !last) {
            if (entry.shown) {
                entry.shown = false;
                playAdd(entry);
            }
            continue;
        }
        if (entry.armature && !entry.shown) {
            playOwn(entry);
            entry.shown = true;
        }
        return;
    }
}
