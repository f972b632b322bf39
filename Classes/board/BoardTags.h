#pragma once

// Node tags by which the board and its physics recognise their bodies.
constexpr int kBubbleDisplayTag = 8888;  // a bubble's display; also its body's user data
constexpr int kCeilingTag = 9999;        // the ceiling bar
constexpr int kWallTag = 65824;          // a side wall's marker, the user data of its edge fixture
constexpr int kFurballTag = 75682;       // a furball of the catch zone
constexpr int kBucketFirstTag = 50001;   // the five buckets: 50001 to 50005
constexpr int kBucketLastTag = 50005;
constexpr int kBucketRimFirstTag = 50011;  // their rims: 50011 to 50015
constexpr int kBucketRimLastTag = 50015;
