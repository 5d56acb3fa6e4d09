# HALVANE_SANITIZE: every target compiled and linked with the sanitizers it names.
if(HALVANE_SANITIZE)
    add_compile_options(-fsanitize=${HALVANE_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${HALVANE_SANITIZE})
    # The plugin base's type information lives in each module, out of the SDK library's reach,
    # where the undefined-behaviour sanitizer's vptr check would need it.
    if(HALVANE_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize=vptr)
    endif()
endif()
