# The editor images by resource id (index 0 is id 1). The artwork generator writes these files.
set(QUORVANE_IMAGE_FILES
  01-background.png 02-knob-gain.png 03-knob-dry.png 04-knob-small.png 05-pointer.png
  06-button-onoff.png 07-button-solo.png 08-button-flip.png 09-select-emphasis.png 10-select-pullpush.png
  11-menu-marker.png 12-tint-master.png 13-tint-band1.png 14-tint-band2.png 15-shade-master.png
  16-shade-band1.png 17-shade-band2.png 18-wash-band1.png 19-wash-band2.png 20-wash-master.png
  21-select-mono.png 22-help-picture.png 23-empty.png 24-help-button.png 25-manual-link.png
  26-select-stereo.png 27-stereo-mark.png)

# Writes <dir>/image_files.h: kImageFiles, the file name of each image id (index 0 is id 1),
# for the programs that read the images as files (the generator and the format test).
function(quorvane_write_image_list dir)
  set(_names "")
  foreach(_file IN LISTS QUORVANE_IMAGE_FILES)
    string(APPEND _names "  \"${_file}\",\n")
  endforeach()
  file(WRITE ${dir}/image_files.h.in
    "// generated from resources/images.cmake: the file name of each image id (index 0 is id 1)\n#pragma once\nstatic const char* const kImageFiles[] = {\n${_names}};\n")
  configure_file(${dir}/image_files.h.in ${dir}/image_files.h COPYONLY)
endfunction()
