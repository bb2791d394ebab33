# zk_read_only_files(<folder> <file>...): files the program only reads (language files, help
# documents, the loader's files). They are copied beside the executable in the build tree
# (build/app/<folder>/) and installed to share/zelkor2/<folder>/, the two places
# app/read_only_folder.h looks in.
function(zk_read_only_files folder)
    foreach(file ${ARGN})
        get_filename_component(source ${file} ABSOLUTE)
        get_filename_component(name ${file} NAME)
        configure_file(${source} ${PROJECT_BINARY_DIR}/app/${folder}/${name} COPYONLY)
    endforeach()
    install(FILES ${ARGN} DESTINATION share/zelkor2/${folder})
endfunction()

# zk_generated_read_only_files(<folder> <target> <file>...): read-only files made at build time
# by custom commands whose OUTPUT is build/app/<folder>/<name>. The target <target> (part of
# `all`) makes them; they are installed to share/zelkor2/<folder>/ like the copied ones.
function(zk_generated_read_only_files folder target)
    add_custom_target(${target} ALL DEPENDS ${ARGN})
    install(FILES ${ARGN} DESTINATION share/zelkor2/${folder})
endfunction()
