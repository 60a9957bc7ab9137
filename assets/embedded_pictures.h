// The packed pictures compiled into the program (see packed_picture.h): for each, its first byte
// and the byte past its last.
#pragma once

extern "C" {
// Declared with C linkage, so the names are unmangled. Each name and its _end partner bound one
// packed picture. The arrays have no size here, so the length is the end address minus the begin
// address.
extern const unsigned char pelora_banner_picture[];
extern const unsigned char pelora_banner_picture_end[];
extern const unsigned char pelora_banner_2x_picture[];
extern const unsigned char pelora_banner_2x_picture_end[];
extern const unsigned char pelora_banner_4x_picture[];
extern const unsigned char pelora_banner_4x_picture_end[];
extern const unsigned char pelora_ball_blue_picture[];
extern const unsigned char pelora_ball_blue_picture_end[];
extern const unsigned char pelora_ball_blue_2x_picture[];
extern const unsigned char pelora_ball_blue_2x_picture_end[];
extern const unsigned char pelora_ball_yellow_picture[];
extern const unsigned char pelora_ball_yellow_picture_end[];
extern const unsigned char pelora_ball_yellow_2x_picture[];
extern const unsigned char pelora_ball_yellow_2x_picture_end[];
extern const unsigned char pelora_icon_picture[];
extern const unsigned char pelora_icon_picture_end[];
// The four balls prepared at sides 50 and 100 are found through loadReadyBall's table. The names
// above are whole pictures read by loadPicture.
extern const unsigned char pelora_ball_blue_50_picture[];
extern const unsigned char pelora_ball_blue_50_picture_end[];
extern const unsigned char pelora_ball_blue_100_picture[];
extern const unsigned char pelora_ball_blue_100_picture_end[];
extern const unsigned char pelora_ball_yellow_50_picture[];
extern const unsigned char pelora_ball_yellow_50_picture_end[];
extern const unsigned char pelora_ball_yellow_100_picture[];
extern const unsigned char pelora_ball_yellow_100_picture_end[];
}
