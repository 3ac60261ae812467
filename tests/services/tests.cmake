# The services suite also tests the services object's set-up, which lives in
# content/services; those files are compiled into the suite directly so the
# suite needs no link to the layers above the services.
if(TARGET services_tests)
  file(GLOB services_content_sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/content/services/*.cpp)
  target_sources(services_tests PRIVATE ${services_content_sources})
endif()
if(TARGET services_tests)
  # The services object carries the cross-promotion handler and panel.
  target_link_libraries(services_tests PRIVATE promo)
endif()
