"""Exits 0 when the window shows the screen whole at the given place, and
otherwise names what differs:
  window_shows.py FRAME_BUFFER SCREEN.png "WINDOW_X WINDOW_Y WINDOW_W WINDOW_H" "X Y W H"
The frame buffer is an Xvfb screen file (-fbdir); the second rectangle is the
picture's place inside the window."""
import sys

from pictures import picture_faults, read_frame_buffer, read_png

frame_buffer, screen_png, window_geometry, picture = sys.argv[1:5]
wx, wy, ww, wh = map(int, window_geometry.split())
window = read_frame_buffer(frame_buffer, wx, wy, ww, wh)
screen, palette = read_png(screen_png)
faults = picture_faults(window, screen, palette, tuple(map(int, picture.split())))
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
