# What one guess of the parental PIN costs someone holding the store file: the verifier of the
# client before this one (Argon2id "interactive") beside today's ("moderate", sealed), per try and
# for all 10,000 four-digit PINs.
add_executable(pin_bench ${CMAKE_CURRENT_LIST_DIR}/pin_bench.cpp)
target_link_libraries(pin_bench PRIVATE corvale_core)
