#pragma once

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <string>

#include "board/BoardGrid.h"
#include "board/BoardTags.h"
#include "board/ContactForgetter.h"
#include "board/PassingBodies.h"
#include "board/qam_ContactBoard.h"
#include "board/qam_ContactListener.h"
#include "board/qam_ContactSubject.h"
#include "engine/base/Ref.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/scene/Node.h"

namespace board_test {

// A bubble node with plain flags: the parent of a display node tagged 8888.
class FakeBubble : public engine::Node, public qam_ContactSubject {
  public:
    static FakeBubble* create() {
        auto* bubble = new FakeBubble();
        bubble->autorelease();
        return bubble;
    }

    int getRowIndex() const override { return row; }
    int getKindCode() const override { return kind; }
    bool getIsSkip() const override { return skip; }
    void setIsSkip(bool value) override { skip = value; }
    bool getIsCollision() const override { return collision; }
    void setIsCollision(bool value) override { collision = value; }
    bool getIsfall() const override { return fall; }
    bool getIsHuoQiu() const override { return huoQiu; }
    bool getIsZhaDan() const override { return zhaDan; }
    bool getIsCaiQiu() const override { return caiQiu; }
    void setIsShootBubble(bool value) override { shoot = value; }
    void setIsReadyShow(bool value) override { readyShow = value; }

    int row = -1;
    int kind = 0;
    bool skip = false, collision = false, fall = false;
    bool huoQiu = false, zhaDan = false, caiQiu = false;
    bool shoot = true, readyShow = true;
};

// The board as the listener sees it: a real grid, and the landing cells it was given.
class FakeBoard : public qam_ContactBoard {
  public:
    RowCol GetByPosRowCol(int x, int y) const override { return grid.GetByPosRowCol(x, y); }
    void SetLandingCell(const RowCol& cell) override {
        landing = cell;
        ++landings;
    }

    BoardGrid grid{1280};
    RowCol landing{-1, -1};
    int landings = 0;
};

struct BubbleBody {
    FakeBubble* bubble;
    engine::Node* display;
    b2Body* body;
};

// A world without gravity stepped as the board steps it, with the listener installed and the
// displays following their bodies after every step.
class ContactRig {
  public:
    static constexpr float kPtm = 32;

    ContactRig() : root_(engine::Node::create()), world_(b2Vec2(0, 0)), forgetter_(listener, passing_) {
        world_.SetContinuousPhysics(true);
        listener.SetMapLayer(&board);
        world_.SetContactListener(&listener);
        world_.SetDestructionListener(&forgetter_);
    }

    b2World& world() { return world_; }

    // A bubble body of radius 32 points at `position` (points); a static one stands in for a
    // bubble hanging in the grid.
    BubbleBody addBubble(engine::Vec2 position, int row, b2BodyType type = b2_dynamicBody,
                         bool sensor = false) {
        FakeBubble* bubble = FakeBubble::create();
        bubble->row = row;
        engine::Node* display = engine::Node::create();
        display->setTag(kBubbleDisplayTag);
        display->setPosition(position);
        bubble->addChild(display, 2);
        root_->addChild(bubble);
        b2CircleShape circle;
        circle.m_radius = 1.0f;
        b2Body* body = addBody(type, position, display, circle, sensor);
        return {bubble, display, body};
    }

    // A body carrying a plain node with `tag`, with a box `width` x `height` points.
    b2Body* addBox(int tag, engine::Vec2 position, float width, float height, b2BodyType type = b2_staticBody,
                   bool sensor = false) {
        engine::Node* node = engine::Node::create();
        node->setTag(tag);
        root_->addChild(node);
        b2PolygonShape box;
        box.SetAsBox(width / 2 / kPtm, height / 2 / kPtm);
        return addBody(type, position, node, box, sensor);
    }

    b2Body* addCircle(int tag, engine::Vec2 position, b2BodyType type = b2_staticBody) {
        engine::Node* node = engine::Node::create();
        node->setTag(tag);
        root_->addChild(node);
        b2CircleShape circle;
        circle.m_radius = 1.0f;
        return addBody(type, position, node, circle, false);
    }

    // A side wall as the board builds it: no node on the body, a marker node on the edge fixture.
    b2Body* addWall(engine::Vec2 from, engine::Vec2 to) {
        engine::Node* marker = engine::Node::create();
        marker->setTag(kWallTag);
        root_->addChild(marker);
        b2BodyDef def;
        b2Body* body = world_.CreateBody(&def);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(from.x / kPtm, from.y / kPtm), b2Vec2(to.x / kPtm, to.y / kPtm));
        b2FixtureDef fixture;
        fixture.shape = &edge;
        engine::setUserData(fixture, marker);
        body->CreateFixture(&fixture);
        return body;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world_.Step(1.0f / 60, 12, 1);
            for (b2Body* body = world_.GetBodyList(); body; body = body->GetNext()) {
                if (auto* node = engine::userData<engine::Node>(body)) {
                    node->setPosition(body->GetPosition().x * kPtm, body->GetPosition().y * kPtm);
                }
            }
        }
    }

    // Steps until some queue holds an entry, at most `frames` frames; true when one does.
    bool stepUntilQueued(int frames) {
        for (int i = 0; i < frames; ++i) {
            step();
            if (!queueSizes().empty()) return true;
        }
        return false;
    }

    // The queues that hold entries, by name.
    std::map<std::string, size_t> queueSizes() const {
        const std::pair<const char*, const ContactList*> queues[] = {
            {"contact", &listener.contactList}, {"gather", &listener.gatherList},
            {"kongqi", &listener.kongqiList},   {"heidong", &listener.heidongList},
            {"gem", &listener.gemList},         {"shandian", &listener.shandianList},
            {"huoqiu", &listener.huoqiuList},   {"zhadan", &listener.zhadanList},
            {"caiqiu", &listener.caiqiuList},   {"maoqiu", &listener.maoqiuList},
            {"wall", &listener.wallList},       {"bucket", &listener.bucketList},
        };
        std::map<std::string, size_t> sizes;
        for (const auto& [name, list] : queues) {
            if (!list->empty()) sizes[name] = list->size();
        }
        return sizes;
    }

    static void shoot(b2Body* body, b2Vec2 velocityMetres) { body->SetLinearVelocity(velocityMetres); }

    FakeBoard board;
    qam_ContactListener listener;

  private:
    b2Body* addBody(b2BodyType type, engine::Vec2 position, engine::Node* node, const b2Shape& shape,
                    bool sensor) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(position.x / kPtm, position.y / kPtm);
        engine::setUserData(def, node);
        b2Body* body = world_.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.2f;
        fixture.friction = 0;
        fixture.restitution = 0;
        fixture.isSensor = sensor;
        body->CreateFixture(&fixture);
        return body;
    }

    // Nodes are destroyed after the world that refers to them.
    engine::RefPtr<engine::Node> root_;
    b2World world_;
    PassingBodies passing_;
    ContactForgetter forgetter_;
};

}  // namespace board_test
