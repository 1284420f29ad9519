# Build settings of the save cipher: the password that encrypts the player's
# progress, the salt of its key derivation and the fixed initialization vector.
#
# These values are part of every save ever written: once a build with them has
# shipped they must never change, or every existing save becomes unreadable
# (tests/game/AesTest.cpp pins a ciphertext made with them, so a change fails
# the tests). They keep casual editing of a save away; they are not a secret in
# any strong sense, since every copy of the game carries them. A private build
# can keep its own values outside the repository by pointing
# -DPAIRHUNT_SECRETS_FILE=<file> at a file of this form.
#
# Form: the password and the salt are 20 characters, the vector 16, drawn from
# letters, digits and "-_." so that they pass through the compiler's command
# line unchanged.
set(SAVE_PASSWORD "vpOTeJHRTQ6iDXsDcUkt")
set(SAVE_SALT_KEY "ONA.egZISH35d1qjasHT")
set(SAVE_VI_KEY "GjxlWvZtKB7JOpiA")

foreach(setting_length IN ITEMS "SAVE_PASSWORD:20" "SAVE_SALT_KEY:20" "SAVE_VI_KEY:16")
  string(REPLACE ":" ";" setting_pair "${setting_length}")
  list(GET setting_pair 0 setting_name)
  list(GET setting_pair 1 setting_want)
  string(LENGTH "${${setting_name}}" setting_have)
  if(NOT setting_have EQUAL setting_want)
    message(FATAL_ERROR "${PAIRHUNT_SECRETS_FILE}: ${setting_name} must be ${setting_want} characters, it has ${setting_have}")
  endif()
  if(NOT "${${setting_name}}" MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "${PAIRHUNT_SECRETS_FILE}: ${setting_name} may hold only letters, digits and \"-_.\"")
  endif()
endforeach()
